// The bad inputs of docs/bad-inputs.md that the session tests do not
// already cover: what the open action stores and shows for each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "output/CsvText.h"
#include "output/PartWav.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "recgen/RecordingBuilder.h"
#include "session/RecordingSession.h"
#include "session/SessionFixture.h"
#include "support/GridRows.h"

using namespace mv;
using mv::testing::Event;
using mv::testing::FakeUi;
using mv::testing::Opened;

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

}  // namespace

TEST(BadInputs, OddChunkSizesAreWalkedWithoutPadBytes) {
  struct Case {
    const char* name;
    void (*change)(RecordingBuilder&);
  };
  const Case cases[] = {
      {"odd chunk before data", [](RecordingBuilder& b) { b.AddChunk("LIST", "abc"); }},
      {"odd format chunk", [](RecordingBuilder& b) { b.SetFormatBody("0123456789abcdefg"); }},
      {"two odd chunks",
       [](RecordingBuilder& b) {
         b.AddChunk("LIST", "a");
         b.AddChunk("junk", "xyz");
       }},
  };
  for (const Case& c : cases) {
    RecordingBuilder b;
    b.SetSampleCount(400);
    c.change(b);
    b.PlaceRecord(100, Event());
    Opened o(b.Build());
    ASSERT_EQ(o.outcome, OpenOutcome::Completed) << c.name;
    ASSERT_EQ(o.s.RawCount(), 2) << c.name;  // the record and the closing record
    EXPECT_EQ(o.s.RawData(0).Position, b.BytePosition(100)) << c.name;
    EXPECT_EQ(o.s.RawData(1).Info1, "Wav END") << c.name;
  }
}

TEST(BadInputs, RecordsPastTheTableAreNotRead) {
  const std::string d6 = HuzuiRecordBytes('6', "");
  for (int count : {19999, 20000, 20001, 30000}) {
    RecordingBuilder b;
    b.SetSampleCount(int64_t{count} * 41 + 100);
    b.PlaceRecord(0, Event());
    for (int i = 1; i < count; ++i) b.PlaceRecord(int64_t{i} * 41, d6);
    Opened o(b.Build());
    const bool over = count >= 20000;
    EXPECT_EQ(o.outcome, over ? OpenOutcome::RecordTableFull : OpenOutcome::Completed) << count;
    EXPECT_EQ(o.ui.messages, over ? std::vector<std::string>{"Over"} : std::vector<std::string>{})
        << count;
    EXPECT_EQ(o.s.RawCount(), std::min(count, 20000) + 1) << count;
    EXPECT_EQ(o.s.RawData(o.s.RawCount() - 1).Info1, "Wav END") << count;
    EXPECT_EQ(GridRowCount(o.s.RecordRows()), o.s.RawCount() + 1) << count;
    EXPECT_EQ(o.s.LogCount(), 1) << count;
    // Stopped at the table's end, the closing record stands at the last
    // record read: the log ends there, not at the end of the file.
    const int64_t lastRead = o.s.RawData(std::min(count, 20000) - 1).Position;
    EXPECT_EQ(o.s.ReadStopPosition(), over ? lastRead : -1) << count;
    if (over) {
      EXPECT_EQ(o.s.RawData(o.s.RawCount() - 1).Position, lastRead) << count;
      EXPECT_EQ(o.s.LogInfo(0).EndPos, lastRead) << count;
      EXPECT_NE(o.ui.informative.find("Reading stopped at"), std::string::npos) << count;
    }
  }
}

TEST(BadInputs, ReadWholeKeepsEveryRecordPastTheTable) {
  const std::string d6 = HuzuiRecordBytes('6', "");
  for (int count : {19999, 30000}) {
    RecordingBuilder b;
    b.SetSampleCount(int64_t{count} * 41 + 100);
    b.PlaceRecord(0, Event());
    for (int i = 1; i < count; ++i) b.PlaceRecord(int64_t{i} * 41, d6);
    const std::vector<uint8_t> bytes = b.Build();
    Opened whole(bytes, "/rec/REC0001_a.wav", true);
    EXPECT_EQ(whole.outcome, OpenOutcome::Completed) << count;
    EXPECT_TRUE(whole.ui.messages.empty()) << count;
    EXPECT_EQ(whole.s.RawCount(), count + 1) << count;
    EXPECT_EQ(whole.s.RawData(count).Info1, "Wav END") << count;
    EXPECT_EQ(whole.s.ReadStopPosition(), -1) << count;
    // Under the limit, reading whole changes nothing.
    if (count < 20000) {
      Opened plain(bytes);
      EXPECT_EQ(CsvLines(whole.s.RecordRows()), CsvLines(plain.s.RecordRows()));
      EXPECT_EQ(CsvLines(whole.s.LogRows()), CsvLines(plain.s.LogRows()));
    }
  }
}

TEST(BadInputs, MoreLogsThanTheTableHolds) {
  // 2100 receptions 100 samples apart (too far to join), written straight
  // into the samples: 90 MB. Every tenth is too short to stay a log, so
  // that the table's count of logs as they are read (2,001) and the rows
  // (joined and dropped) differ, as in a real recording; the numbers the
  // user is told must still add up to what READ WHOLE shows.
  constexpr int kReceptions = 2100;
  constexpr int64_t kLen = 21504, kShortLen = 20000, kGap = 100;
  const int64_t samples = kReceptions * (kLen + kGap) + 100;
  std::vector<uint8_t> file = PlainWavHeader(kDefaultSampleRate, uint32_t(samples * 2));
  file.resize(size_t(kPlainHeaderSize + samples * 2), 0);
  RecordingBuilder clock;
  auto place = [&](int64_t sample, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const uint16_t s = CarrierSample(0, uint8_t(bytes[i]));
      file[size_t(kPlainHeaderSize + 2 * (sample + int64_t(i)))] = uint8_t(s);
      file[size_t(kPlainHeaderSize + 2 * (sample + int64_t(i))) + 1] = uint8_t(s >> 8);
    }
  };
  const auto startOf = [&](int i) { return 10 + i * (kLen + kGap); };
  for (int i = 0; i < kReceptions; ++i) {
    const int64_t at = startOf(i);
    const int64_t length = i % 10 == 9 ? kShortLen : kLen;
    EventFields on, off;
    on.SetDateTime(clock.TimeAtSample(at));
    off.SetDateTime(clock.TimeAtSample(at + length));
    off.Busy = 0;
    place(at, EventRecordBytes(on));
    place(at + length, EventRecordBytes(off));
  }
  // The table takes receptions 0 to 2000, 200 of them short; of the 99
  // after them 10 are short.
  constexpr int kRows = 2001 - 200, kWholeRows = kReceptions - 210;
  Opened o(std::move(file));
  EXPECT_EQ(o.outcome, OpenOutcome::LogTableFull);
  EXPECT_EQ(o.s.RawCount(), 2 * kReceptions + 1);  // and the closing record
  EXPECT_EQ(o.s.LogCount(), kRows);
  EXPECT_EQ(o.s.UnstoredLogs(), kReceptions - kLogCapacity);
  EXPECT_EQ(o.s.WholeLogCount(), kWholeRows);
  EXPECT_EQ(o.s.LogsLeftOut(), kWholeRows - kRows);
  EXPECT_EQ(o.s.CountText(), "1801 / 1801 log(s)");
  // Said, with numbers that add up, where the table filled and how to read
  // it all.
  EXPECT_EQ(o.ui.messages,
            std::vector<std::string>{"89 logs were left out: the log table is full"});
  EXPECT_NE(o.ui.informative.find("The list holds 1,801 of the recording's 1,890 logs. The log "
                                  "table holds 2,001 logs as they are read"),
            std::string::npos)
      << o.ui.informative;
  EXPECT_NE(o.ui.informative.find("Read the recording whole"), std::string::npos);
  // The table holds the first logs of the recording, in order.
  EXPECT_EQ(o.s.LogInfo(kRows - 1).StartPos, kPlainHeaderSize + 2 * startOf(2000));
  EXPECT_EQ(o.s.FirstUnstoredLogPos(), kPlainHeaderSize + 2 * startOf(2001));

  // Read whole, every reception long enough is a log: the rows shown and
  // those said to be left out.
  o.s.SetReadWhole(true);
  FakeUi quiet;
  std::vector<uint8_t> again(o.s.WavStream().data(),
                             o.s.WavStream().data() + o.s.WavStream().size());
  EXPECT_EQ(o.s.OpenRecording("/rec/REC0001_a.wav", std::move(again), quiet),
            OpenOutcome::Completed);
  EXPECT_EQ(o.s.LogCount(), kWholeRows);
  EXPECT_EQ(o.s.UnstoredLogs(), 0);
  EXPECT_EQ(o.s.LogsLeftOut(), 0);
  EXPECT_EQ(o.s.CountText(), "1890 / 1890 log(s)");
}

TEST(BadInputs, UnreadableDatesEndTheScan) {
  struct Case {
    const char* name;
    int at;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"month 13", 16, "13", "'2019/13/02 03:04:06' is not a valid date and time"},
      {"all zeros", 12, "00000000000000", "'0000/00/00 00:00:00' is not a valid date and time"},
      {"year 0000", 12, "0000", "'0000/01/02 03:04:06' is not a valid date and time"},
      {"letters", 12, "2019JanXX03040", "'2019/Ja/nX X0:30:40' is not a valid date and time"},
      // the message shows each zero byte as "?"
      {"zero bytes", 12, std::string(14, '\0'),
       "'\?\?\?\?/\?\?/\?\? \?\?:\?\?:\?\?' is not a valid date and time"},
  };
  for (const Case& c : cases) {
    RecordingBuilder b;
    b.SetSampleCount(2000);
    b.PlaceRecord(10, Event());
    std::string bad = Event(busy::kNoise, 6);
    bad.replace(size_t(c.at), c.bytes.size(), c.bytes);
    b.PlaceRecord(100, bad);
    b.PlaceRecord(200, Event(0, 7));
    Opened o(b.Build());
    EXPECT_EQ(o.outcome, OpenOutcome::FailedOnDate) << c.name;
    EXPECT_EQ(o.ui.errors, std::vector<std::string>{c.shown}) << c.name;
    EXPECT_EQ(o.s.RawCount(), 1) << c.name;  // the record before; nothing after, no closing record
    EXPECT_EQ(GridRowCount(o.s.RecordRows()), 2) << c.name;
    EXPECT_EQ(o.s.SuggestedName(), "") << c.name;
    EXPECT_EQ(o.s.LogCount(), 0) << c.name;  // one busy record opens a log that nothing closes
  }
}

TEST(BadInputs, BeaconDigitsThatAreNotHexadecimal) {
  RecordingBuilder b;
  b.SetSampleCount(500);
  b.PlaceRecord(10, D4RecordBytes("8E37465E7E7FDFFAXY83B783E0G66C"));
  b.PlaceRecord(100, D4RecordBytes("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
  Opened o(b.Build());
  ASSERT_EQ(o.s.RawCount(), 2);
  EXPECT_EQ(o.s.RawData(0).Info1, "8E37465E7E7FDFFAXY83B783E0G66C");
  EXPECT_EQ(o.s.RawData(0).Info2, "15HexID:1C6E8CBCFCFFBFF");
  EXPECT_EQ(o.s.RawData(1).Info2, "15HexID:000000000000000");
  EXPECT_EQ(o.s.RawData(1).Info3, "");
}

TEST(BadInputs, ZeroBytesInEveryTextField) {
  RecordingBuilder b;
  b.SetSampleCount(2000);
  int64_t at = 10;
  b.PlaceRecord(at, Event());
  at += 42;
  for (char k = '1'; k <= '9'; ++k)
    at = b.PlaceRecord(at, HuzuiRecordBytes(k, std::string(37, '\0'))) + 1;
  std::string ev = Event(busy::kNoise, 6);
  for (int i :
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
    ev[size_t(i)] = '\0';
  b.PlaceRecord(at, ev);
  Opened o(b.Build());
  ASSERT_EQ(o.outcome, OpenOutcome::Completed);
  ASSERT_EQ(o.s.RawCount(), 12);                           // 1 + 9 + 1 and the closing record
  EXPECT_EQ(o.s.RawData(1).Info1, std::string(13, '\0'));  // D1 keeps its bytes
  EXPECT_EQ(o.s.RawData(4).Info2, "15HexID:000000000000000");
  const TRawInfo& zeroed = o.s.RawData(10);
  EXPECT_EQ(zeroed.Freq, 0);
  EXPECT_EQ(zeroed.Level, 0);
  EXPECT_EQ(zeroed.Busy, 0u);
  // The zero bytes reach the record list's file as they stand.
  const std::string csv = CsvLines(o.s.RecordRows());
  EXPECT_NE(csv.find("D1,,,,," + std::string(13, '\0') + "," + std::string(8, '\0')),
            std::string::npos);
}

TEST(BadInputs, DeclaredLengthBeyondTheFile) {
  // A RIFF size of 4 GiB - 1 on an 844-byte file, and one that declares a
  // megabyte more than the file holds: the closing record sits at the
  // declared length less 2, the last log ends there, and PLAY gets only the
  // bytes that exist.
  struct Case {
    const char* name;
    bool fourGiB;
  };
  for (const Case c : {Case{"4 GiB", true}, Case{"1 MB more", false}}) {
    RecordingBuilder b;
    b.SetSampleCount(30000);
    b.PlaceRecord(100, Event());
    const int64_t fileSize = b.BytePosition(30000);
    const uint32_t riff = c.fourGiB ? 0xFFFFFFFFu : uint32_t(fileSize - 8 + 1000000);
    b.Faults().RiffSize = riff;
    Opened o(b.Build());
    ASSERT_EQ(o.outcome, OpenOutcome::Completed) << c.name;
    ASSERT_EQ(o.s.RawCount(), 2) << c.name;
    const int64_t closing = int64_t{riff} + 6;
    EXPECT_EQ(o.s.RawData(1).Position, closing) << c.name;
    EXPECT_EQ(o.s.WavSizeText(), c.fourGiB ? "00000007" : IntToHex(uint32_t(riff + 8), 8))
        << c.name;
    ASSERT_EQ(o.s.LogCount(), 1) << c.name;
    EXPECT_EQ(o.s.LogInfo(0).EndPos, closing) << c.name;
    const int64_t n = o.s.PartWav_Build(o.s.LogInfo(0).StartPos, o.s.LogInfo(0).EndPos);
    const int64_t present = fileSize - o.s.LogInfo(0).StartPos;
    EXPECT_EQ(n, present) << c.name;  // whole samples up to the end of the file
    const std::vector<uint8_t>& img = o.s.PartWavStream();
    ASSERT_EQ(img.size(), size_t(kPlainHeaderSize + present)) << c.name;
    EXPECT_EQ(Le32(img, 40), uint32_t(present)) << c.name;
    EXPECT_EQ(Le32(img, 4), uint32_t(img.size() - 8)) << c.name;
  }
}
