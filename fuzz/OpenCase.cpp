#include "OpenCase.h"

#include <algorithm>
#include <cstring>

#include "RecordingExpander.h"
#include "output/CsvText.h"
#include "output/PartWav.h"
#include "platform/TextServices.h"
#include "session/RecordingSession.h"

namespace mv::fuzz {
namespace {

// Filter texts worth trying: pieces of what the grid and the logs hold.
constexpr const char* kFreqTexts[8] = {"",  "0145",       "145.", ".",
                                       "0", "9999.99999", "1",    "0390.01250"};
constexpr const char* kCodeTexts[16] = {
    "",     "NFM",    "Group:", "CTCSS:", "DCS:", "Rec Start", "15HexID:", "POS:",
    "Slot", "*SLOT2", "(",      " ",      "\x80", "User:",     "C:",       "Wav END"};

uint8_t At(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct QuietUi : SessionUi {
  std::vector<std::string> messages, errors;
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
  void ShowError(const std::string& t) override { errors.push_back(t); }
};

class Complaints {
 public:
  void Check(bool ok, const std::string& what) {
    if (!ok) text_ += what + "\n";
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The segment image must never declare more than it holds: the RIFF size
// at most its length less 8, the data size at most the bytes after the
// data size field. Its chunks are walked the way a player would.
void CheckImage(const std::vector<uint8_t>& img, int64_t n, const std::string& what,
                Complaints& c) {
  if (n == kPartWavNoImage) {
    c.Check(img.empty(), what + ": no image but bytes left in it");
    return;
  }
  c.Check(n >= 0, what + ": negative data size " + std::to_string(n));
  if (img.size() < 12) {
    c.Check(false, what + ": image shorter than its RIFF header");
    return;
  }
  c.Check(Le32(img.data() + 4) <= img.size() - 8,
          what + ": RIFF size " + std::to_string(Le32(img.data() + 4)) + " above the " +
              std::to_string(img.size() - 8) + " bytes held");
  size_t pos = 12;
  while (img.size() - pos >= 8) {
    const uint32_t size = Le32(img.data() + pos + 4);
    if (std::memcmp(img.data() + pos, "data", 4) == 0) {
      const size_t held = img.size() - pos - 8;
      c.Check(size <= held, what + ": data size " + std::to_string(size) + " above the " +
                                std::to_string(held) + " bytes held");
      c.Check(int64_t(size) == (n & 0xFFFFFFFF),
              what + ": data size field differs from the result");
      return;
    }
    if (size > img.size() - pos - 8) break;
    pos += 8 + size;
  }
  c.Check(false, what + ": image has no whole data chunk header");
}

void CheckGridAgainstLogs(const RecordingSession& s, Complaints& c) {
  c.Check(s.ShownLogCount() >= 0 && s.ShownLogCount() <= s.LogCount(),
          "shown logs " + std::to_string(s.ShownLogCount()) + " outside 0.." +
              std::to_string(s.LogCount()));
  c.Check(s.LogRows().RowCount() == s.ShownLogCount(),
          "log grid has " + std::to_string(s.LogRows().RowCount()) + " rows for " +
              std::to_string(s.ShownLogCount()) + " shown logs");
  int last = -1;
  for (int r = 1; r <= s.ShownLogCount(); ++r) {
    const int o = s.LogAtRow(r);
    c.Check(o > last && o < s.LogCount(),
            "log grid row " + std::to_string(r) + " names log " + std::to_string(o));
    c.Check(s.RowOfLog(o) == r, "log " + std::to_string(o) + " not found at its row");
    last = o;
  }
  c.Check(s.CountText() ==
              std::to_string(s.ShownLogCount()) + " / " + std::to_string(s.LogCount()) + " log(s)",
          "count label \"" + s.CountText() + "\"");
}

void CheckCsv(const TableRows& g, const std::string& what, Complaints& c) {
  const std::string lines = CsvLines(g);
  const int lastRow = g.RowCount();
  c.Check(lines.size() >= size_t(lastRow + 1) * 2, what + ": CSV shorter than its line ends");
  c.Check(EncodeForCharset(lines, Charset::Latin1) == lines,
          what + ": Latin-1 encoding changed the text");
  size_t high = 0;
  for (unsigned char ch : lines) high += ch >= 0x80;
  c.Check(EncodeForCharset(lines, Charset::Utf8).size() == lines.size() + high,
          what + ": UTF-8 length is not one extra byte per character from U+0080");
  const std::string ascii = EncodeForCharset(lines, Charset::Ascii);
  c.Check(ascii.size() == lines.size() &&
              std::none_of(ascii.begin(), ascii.end(),
                           [](char ch) { return (unsigned char)ch >= 0x80; }),
          what + ": ASCII encoding kept a character from U+0080");
}

}  // namespace

OpenControl ReadOpenControl(const uint8_t* data, size_t size) {
  const uint8_t b0 = At(data, size, 0), b1 = At(data, size, 1), b2 = At(data, size, 2),
                b3 = At(data, size, 3);
  OpenControl k;
  k.Expand = b0 & kExpandBit;
  for (int i = 0; i < 8; ++i) k.Filter.Mode[i] = (b2 >> i) & 1;
  k.Filter.Mode[8] = b3 & 1;
  k.Filter.FreqAll = !(b0 & 0x02);
  k.Filter.FreqText = kFreqTexts[(b0 >> 3) & 7];
  k.Filter.CodeAll = !(b0 & 0x04);
  k.Filter.CodeText = kCodeTexts[b1 & 15];
  k.LaterFilter = k.Filter;
  switch (b0 >> 6) {
    case 0: k.LaterFilter = LogFilter{}; break;
    case 1:
      for (bool& m : k.LaterFilter.Mode) m = !m;
      break;
    case 2: k.LaterFilter.CodeAll = false, k.LaterFilter.CodeText = "Rec Start"; break;
    case 3: k.LaterFilter.FreqAll = false, k.LaterFilter.FreqText = "0"; break;
  }
  k.PairA = b1 >> 4;
  k.PairB = b3 >> 1;
  return k;
}

std::vector<uint8_t> OpenCaseFile(const uint8_t* data, size_t size) {
  const size_t skip = std::min(size, kOpenControlBytes);
  const OpenControl k = ReadOpenControl(data, size);
  if (k.Expand) return ExpandToRecording(data + skip, size - skip);
  return std::vector<uint8_t>(data + skip, data + size);
}

std::vector<uint8_t> RawOpenInput(const std::vector<uint8_t>& file, uint8_t control0,
                                  uint8_t control1, uint8_t control2, uint8_t control3) {
  std::vector<uint8_t> in(kOpenControlBytes + file.size());
  in[0] = uint8_t(control0 & ~kExpandBit);
  in[1] = control1;
  in[2] = control2;
  in[3] = control3;
  std::copy(file.begin(), file.end(), in.begin() + kOpenControlBytes);
  return in;
}

std::string RunOpenCase(const uint8_t* data, size_t size) {
  const OpenControl k = ReadOpenControl(data, size);
  std::vector<uint8_t> file = OpenCaseFile(data, size);
  const size_t fileSize = file.size();
  const uint32_t riffSize = fileSize >= 8 ? Le32(file.data() + 4) : 0;

  Complaints c;
  RecordingSession s;
  s.SetFilter(k.Filter);
  QuietUi ui;
  const OpenOutcome outcome = s.OpenRecording("/rec/REC0001_fuzz.wav", std::move(file), ui);

  c.Check(s.WavStream().size() == fileSize, "WavStream does not hold the file");
  c.Check(s.RawCount() >= 0 && s.RawCount() <= kRawCapacity,
          "RawCount " + std::to_string(s.RawCount()));
  c.Check(s.LogCount() >= 0 && s.LogCount() <= kLogCapacity,
          "LogCount " + std::to_string(s.LogCount()));
  c.Check(s.RecordRows().RowCount() == s.RawCount(),
          "record grid has " + std::to_string(s.RecordRows().RowCount()) + " rows for " +
              std::to_string(s.RawCount()) + " records");
  c.Check(s.RecordCountText() == std::to_string(s.RawCount()),
          "record count label \"" + s.RecordCountText() + "\"");
  const bool refusedShown =
      std::count(ui.messages.begin(), ui.messages.end(), std::string("Invalid file.")) == 1;
  c.Check((outcome == OpenOutcome::Refused) == refusedShown,
          "\"Invalid file.\" and the outcome disagree");
  c.Check((outcome == OpenOutcome::FailedOnDate) == (ui.errors.size() == 1),
          "error shown and the outcome disagree");
  const auto overs = std::count(ui.messages.begin(), ui.messages.end(), std::string("Over"));
  c.Check(overs <= 1, "\"Over\" shown twice");
  c.Check((outcome == OpenOutcome::RecordTableFull) == (overs == 1),
          "\"Over\" and the outcome disagree");
  c.Check((outcome == OpenOutcome::LogTableFull) ==
              (s.UnstoredLogs() > 0 && overs == 0 && ui.errors.empty() && !refusedShown),
          "a full log table and the outcome disagree");
  if (outcome == OpenOutcome::Refused)
    c.Check(s.RawCount() == 0 && s.LogCount() == 0, "a refused file kept records");
  if (outcome == OpenOutcome::Refused || outcome == OpenOutcome::FailedOnDate)
    c.Check(s.SuggestedName().empty(), "a suggested name without a scan");
  if (s.RawCount() == 0 || s.RawData1st().Time == 0)
    c.Check(s.SuggestedName().empty(), "a suggested name without a dated first record");

  // The only position beyond the file that a log may name: the closing
  // record at the declared length less 2.
  const bool closed = outcome != OpenOutcome::Refused && outcome != OpenOutcome::FailedOnDate &&
                      s.RawCount() > 0 && s.RawData(s.RawCount() - 1).Info1 == "Wav END";
  // It stands at the declared end, or where reading stopped at a full
  // record table, so that no log runs past what was read.
  const bool stopped = outcome == OpenOutcome::RecordTableFull;
  c.Check(stopped == (s.ReadStopPosition() >= 0), "a stop position without a full table");
  const int64_t closingPos = stopped ? s.ReadStopPosition() : int64_t{riffSize} + 6;
  if (closed)
    c.Check(s.RawData(s.RawCount() - 1).Position == closingPos,
            stopped ? "closing record not where reading stopped"
                    : "closing record not at RIFF size + 6");
  for (int i = 0; i < s.RawCount() && i < kRawCapacity; ++i) {
    const int64_t p = s.RawData(i).Position;
    const bool inFile = p >= 0 && uint64_t(p) < fileSize;
    const bool isClosing = closed && i == s.RawCount() - 1;
    if (!isClosing)
      c.Check(inFile,
              "record " + std::to_string(i) + " at " + std::to_string(p) + " outside the file");
  }
  auto posOk = [&](int64_t p) {
    return (p >= 0 && uint64_t(p) <= fileSize) || (closed && p == closingPos);
  };
  for (int i = 0; i < s.LogCount() && i < kLogCapacity; ++i) {
    const TLogInfo& l = s.LogInfo(i);
    c.Check(posOk(l.StartPos) && posOk(l.EndPos), "log " + std::to_string(i) + " spans " +
                                                      std::to_string(l.StartPos) + ".." +
                                                      std::to_string(l.EndPos));
  }
  CheckGridAgainstLogs(s, c);

  // PLAY on every log, and the record window's play between two records.
  for (int i = 0; i < s.LogCount() && i < kLogCapacity; ++i) {
    const int64_t n = s.PartWav_Build(s.LogInfo(i).StartPos, s.LogInfo(i).EndPos);
    CheckImage(s.PartWavStream(), n, "log " + std::to_string(i), c);
  }
  if (s.RawCount() > 0) {
    const int a = k.PairA % s.RawCount(), b = s.RawCount() - 1 - k.PairB % s.RawCount();
    const int64_t n = s.PartWav_Build(s.RawData(a).Position, s.RawData(b).Position);
    CheckImage(s.PartWavStream(), n, "records " + std::to_string(a) + ".." + std::to_string(b), c);
  }

  CheckCsv(s.LogRows(), "log grid", c);
  CheckCsv(s.RecordRows(), "record grid", c);

  // A filter change refreshes the grid over the same logs.
  s.SetFilter(k.LaterFilter);
  s.RefreshShownLogs();
  CheckGridAgainstLogs(s, c);
  CheckCsv(s.LogRows(), "log grid after a filter change", c);
  return c.Take();
}

}  // namespace mv::fuzz
