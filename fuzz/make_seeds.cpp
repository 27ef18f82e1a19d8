// Writes the seed corpus of both fuzz targets:
//   make_seeds DIR [WAVDIR]  ->  DIR/fuzz_open/*, DIR/fuzz_beacon/*, and the
//   bad recordings as plain files WAVDIR/*.wav (large ones included)
// Recordings come from the recording generator: damaged containers, odd
// chunk and data sizes, records at the very end, unreadable fields, and one
// short valid recording with every record kind. Expansion programs
// (RecordingExpander.h) reach the table limits from a few bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "OpenCase.h"
#include "RecordingExpander.h"
#include "recgen/BeaconMessage.h"
#include "recgen/RecordingBuilder.h"

namespace fs = std::filesystem;
using namespace mv;
using mv::fuzz::RawOpenInput;

namespace {

fs::path g_dir;
fs::path g_wavDir;  // optional: the bad inputs as plain files, for moltravesco-scan

void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path dir = g_dir / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

void WriteWav(const std::string& name, const std::vector<uint8_t>& file) {
  if (g_wavDir.empty()) return;
  fs::create_directories(g_wavDir);
  std::ofstream out(g_wavDir / (name + ".wav"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A seed that opens `file` as it stands; also written as NAME.wav.
void Seed(const std::string& name, const std::vector<uint8_t>& file, uint8_t c0 = 0, uint8_t c1 = 0,
          uint8_t c2 = 0xFF, uint8_t c3 = 0x01) {
  Write("fuzz_open", name, RawOpenInput(file, c0, c1, c2, c3));
  WriteWav(name, file);
}

std::string Event(uint32_t busyWord, int second = 5, int64_t freq = 145000000,
                  uint8_t modeA = mode::kNfm, uint8_t modeB = 0) {
  EventFields f;
  f.Busy = busyWord;
  f.Second = second;
  f.Freq = freq;
  f.ModeA = modeA;
  f.ModeB = modeB;
  return EventRecordBytes(f);
}

// A small recording with one record in it, changed by `change`.
std::vector<uint8_t> Small(const std::function<void(RecordingBuilder&)>& change) {
  RecordingBuilder b;
  b.SetSampleCount(400);
  b.PlaceRecord(100, Event(busy::kNoise));
  change(b);
  return b.Build();
}

void OpenSeeds() {
  const std::string t = "fuzz_open";
  Seed("empty", {});
  Seed("short_11", Text(std::string("RIFF\x04\0\0\0WAV", 11)));
  Seed("not_riff", Small([](RecordingBuilder& b) { b.Faults().RiffId = "RIFX"; }));
  Seed("not_wave", Small([](RecordingBuilder& b) { b.Faults().WaveId = "AVI "; }));
  Seed("not_fmt_first", Small([](RecordingBuilder& b) { b.Faults().FmtId = "LIST"; }));
  Seed("no_data_chunk", Small([](RecordingBuilder& b) { b.Faults().OmitDataChunk = true; }));
  Seed("fmt_size_past_end", Small([](RecordingBuilder& b) { b.Faults().FmtSize = 100000; }));
  Seed("odd_chunk", Small([](RecordingBuilder& b) { b.AddChunk("LIST", "abc"); }));
  Seed("odd_fmt_chunk", Small([](RecordingBuilder& b) { b.SetFormatBody("0123456789abcdefg"); }));
  Seed("chunk_past_end", Small([](RecordingBuilder& b) {
         b.AddChunk("junk", "x");
         b.Faults().TruncateTo = 40;
       }));
  Seed("data_past_end", Small([](RecordingBuilder& b) { b.Faults().DataSize = 1000000; }));
  Seed("odd_data_size", Small([](RecordingBuilder& b) { b.Faults().DataSize = 799; }));
  Seed("riff_4gib", Small([](RecordingBuilder& b) { b.Faults().RiffSize = 0xFFFFFFFFu; }));
  Seed("riff_zero", Small([](RecordingBuilder& b) { b.Faults().RiffSize = 0; }));
  Seed("trailing_bytes", Small([](RecordingBuilder& b) { b.Faults().Trailing = "LIST\x10"; }));

  {  // a record ending on the file's last sample, and one cut by a byte
    RecordingBuilder b;
    b.SetSampleCount(141);
    b.PlaceRecord(100, Event(busy::kNoise));
    Seed("record_at_end", b.Build());
    b.Faults().TruncateTo = size_t(b.BytePosition(141) - 1);
    Seed("record_cut_short", b.Build());
  }
  {  // unreadable fields
    auto damaged = [&](const std::string& name, int at, const std::string& bytes) {
      RecordingBuilder b;
      b.SetSampleCount(300);
      std::string ev = Event(busy::kNoise);
      ev.replace(size_t(at), bytes.size(), bytes);
      b.PlaceRecord(100, ev);
      Seed(name, b.Build());
    };
    damaged("date_month_13", 16, "13");
    damaged("date_zeros", 12, "00000000000000");
    damaged("date_year_0000", 12, "0000");
    damaged("date_letters", 12, "2019JanXX030405");
    damaged("freq_letters", 2, "14500000xx");
    damaged("busy_not_hex", 30, "0000000G");
    damaged("zero_bytes", 2, std::string(36, '\0'));
  }
  {  // zero bytes in every text field, beacon digits that are not hexadecimal
    RecordingBuilder b;
    b.SetSampleCount(2000);
    int64_t at = 10;
    auto put = [&](const std::string& r) { at = b.PlaceRecord(at, r) + 1; };
    put(Event(busy::kNoise));
    for (char k = '1'; k <= '9'; ++k) put(HuzuiRecordBytes(k, std::string(37, '\0')));
    std::string ev = Event(busy::kNoise, 6);
    for (int i :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
      ev[size_t(i)] = '\0';
    put(ev);
    put(D4RecordBytes("8E37465E7E7FDFFAXY83B783E0G66C"));
    put(Event(0, 7));
    Seed("zero_text_fields", b.Build());
  }
  {  // the closing record past the real end of the file
    RecordingBuilder b;
    b.SetSampleCount(30000);
    b.PlaceRecord(100, Event(busy::kNoise));
    b.PlaceRecord(20000, Event(busy::kNoise, 6));
    b.Faults().RiffSize = uint32_t(b.BytePosition(30000) - 8 + 1000000);
    Seed("closing_past_end", b.Build());
  }
  {  // a short valid recording with every record kind and one long log
    RecordingBuilder b;
    b.SetSampleCount(24000);
    int64_t at = 10;
    auto put = [&](const std::string& r) { at = b.PlaceRecord(at, r) + 1; };
    put(Event(busy::kNoise));
    put(D1RecordBytes("TEXT13CHARS..", "8CHARS..", "SIXTEEN CHARS..."));
    put(D2RecordBytes(0, "12345", "678"));
    put(D2RecordBytes(2, "12345", "678"));
    put(D3RecordBytes(0, "088.5"));
    put(D3RecordBytes(1, "023"));
    put(D3RecordBytes(2, "01"));
    put(D3RecordBytes(3, "07"));
    put(D3RecordBytes(4, "293"));
    put(D4RecordBytes(kValidBeaconMessages[1]));
    put(D4RecordBytes(FlipBeaconBits(kValidBeaconMessages[2], {3, 40, 90})));
    put(D5RecordBytes("01", "0000001234", "0390012500", "0000000567", '2'));
    put(D5RecordBytes("GoHome", "", "", "", ' '));
    for (char k = '6'; k <= '9'; ++k) put(HuzuiRecordBytes(k, "payload"));
    put(Event(busy::kDstar, 6, 145000000, mode::kDigitalA, mode::kDstar));
    put(Event(busy::kDmrSlot2, 6, 145000000, mode::kDigitalA, mode::kDmr));
    put(Event(busy::kTetraTc, 6, 390012500, mode::kDigitalA, mode::kTetraTc));
    put(Event(busy::kP25, 6, 145012500, mode::kDigitalA, mode::kP25 | mode::kAuto));
    b.PlaceRecord(23000, Event(0, 5));
    b.PlaceRecord(23100, D4RecordBytes(kValidBeaconMessages[0]));
    b.PlaceRecord(23200, Event(busy::kNoise, 6));
    Seed("every_kind", b.Build(), 0x00, 0x00, 0xFF, 0x01);
    Seed("every_kind_filtered", b.Build(), 0x86 | (1 << 3), 0x12, 0x55, 0x00);
  }

  // Expansion programs: control byte 0 with the expand bit, then the
  // container byte and the operations.
  auto program = [&](const std::string& name, std::vector<uint8_t> p) {
    p.insert(p.begin(), {mv::fuzz::kExpandBit, 0, 0xFF, 0x01});
    Write(t, name, p);
  };
  // busy NFM event, a beacon, an idle event one second later
  program("x_one_log",
          {0, 0, 0, 2, 0, 0x80, 0, 0x90, 2, 2, 1, 5, 40, 0, 0, 0, 0, 0x80, 0, 0x90, 2});
  // 30000 event records: past the 20000-record limit
  program("x_over_20000", {0, 0, 0, 2, 0, 0x80, 0, 0x90, 0, 5, 0x2F, 0x75, 0});
  // 2201 short logs: busy, idle, back to back (more than 2001 during the walk)
  program("x_many_logs",
          {0, 0, 0, 2, 0, 0x80, 0, 0x90, 0, 0, 0, 0, 0, 0x80, 0, 0x90, 0, 5, 0x98, 0x08, 1});
  // the closing record past the real end (4 GiB declared), data size past the end
  program("x_closing_past_end", {0x05, 0, 0, 2, 0, 0x80, 0, 0x90, 2, 0, 0, 2, 0, 0x80, 0, 0x90, 2});
  // time skips and damaged records
  program("x_skips", {0x20, 0, 2,  2,   0, 0x80, 0,   0x90, 0xF2, 0,   2,   2,   0,   0x80, 0, 0x90,
                      0xF2, 6, 16, '3', 6, 30,   'Z', 3,    5,    'D', '4', '-', '-', 'x',  7, 2});
  // DMR and TETRA logs with identities
  program("x_digital",
          {0,   1,   5,   33,  '0', '1',  '0', '0', '0', '0', '0', '0', '1', '2', '3', '4', '0',
           '3', '9', '0', '0', '1', '2',  '5', '0', '0', '0', '0', '0', '0', '0', '0', '5', '6',
           '7', '2', 0,   2,   0,   0x20, 0,   8,   0,   2,   0,   2,   0,   0,   0,   0,   0,
           2,   0,   0,   0,   8,   0,    6,   0,   2,   0,   0,   0,   0,   0,   0,   0,   2});
}

// Inputs too large for the corpus, for the table of bad inputs.
void LargeBadInputs() {
  if (g_wavDir.empty()) return;
  const std::string d6 = HuzuiRecordBytes('6', "");
  for (int count : {20001, 30000}) {
    RecordingBuilder b;
    b.SetSampleCount(int64_t(count) * 41 + 100);
    b.PlaceRecord(0, Event(busy::kNoise));
    for (int i = 1; i < count; ++i) b.PlaceRecord(int64_t(i) * 41, d6);
    WriteWav("records_" + std::to_string(count), b.Build());
  }
  {  // 2100 receptions of 0.56 s, 200 bytes apart: 2100 logs that stay
    RecordingBuilder b;
    const int64_t len = 21504, gap = 100;  // samples
    b.SetSampleCount(2100 * (len + gap) + 100);
    for (int i = 0; i < 2100; ++i) {
      const int64_t at = 10 + i * (len + gap);
      EventFields busyF, idleF;
      busyF.SetDateTime(b.TimeAtSample(at));
      idleF.SetDateTime(b.TimeAtSample(at + len));
      idleF.Busy = 0;
      b.PlaceRecord(at, EventRecordBytes(busyF));
      b.PlaceRecord(at + len, EventRecordBytes(idleF));
    }
    WriteWav("logs_2100", b.Build());
  }
}

void BeaconSeeds() {
  const std::string t = "fuzz_beacon";
  int n = 0;
  auto put = [&](const std::string& text) { Write(t, "b" + std::to_string(n++), Text(text)); };
  for (std::string_view m : kValidBeaconMessages) put(std::string(m));
  put(FlipBeaconBits(kValidBeaconMessages[0], {0}));              // the format flag
  put(FlipBeaconBits(kValidBeaconMessages[1], {5, 81}));          // two in BCH-1
  put(FlipBeaconBits(kValidBeaconMessages[2], {1, 40, 80}));      // three in BCH-1
  put(FlipBeaconBits(kValidBeaconMessages[3], {1, 40, 80, 81}));  // four: uncorrectable
  put(FlipBeaconBits(kValidBeaconMessages[4], {82, 119}));        // two in BCH-2
  put(FlipBeaconBits(kValidBeaconMessages[5], {83, 90, 100}));    // three in BCH-2
  put("0E37465E7E7FDFFABD83B783E0F66C");                          // short message
  put("8E37425E7E7FDFFABD83AF83E0F66C");
  put("8e37465e7e7fdffabd83b783e0f66c");                     // lower case
  put("8E37465E7E7FDFFABD83B783E0F6ZZ");                     // not hexadecimal
  put(std::string("8E37465E7E\0\0DFFABD83B783E0F66C", 30));  // zero bytes
  put("000000000000000000000000000000");
  put("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
  put("8E37465E7E7FDFFABD83B7");  // short text
  // a position, then a timing text for the map with what XML and JSON must
  // escape, a control character and bytes that are no UTF-8
  put(std::string(kValidBeaconMessages[1]) + "a&b<c>\"d'\\e\x01\xFF\xC3(\xE2\x82");
  put(std::string(kValidBeaconMessages[2]) + "\xF0\x9F\x93\xA1 \xED\xA0\x80\xEF\xBF\xBF]]>");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_seeds DIR [WAVDIR]\n");
    return 2;
  }
  g_dir = argv[1];
  if (argc == 3) g_wavDir = argv[2];
  OpenSeeds();
  LargeBadInputs();
  BeaconSeeds();
  return 0;
}
