#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/LogBuilder.h"
#include "platform/DateTime.h"
#include "platform/TextServices.h"

using namespace mv;

namespace {

constexpr uint32_t kNoise = 1u << 1;
constexpr uint32_t kDStar = 1u << 5;
constexpr uint32_t kDmr1 = 1u << 11;
constexpr uint32_t kDmr2 = 1u << 13;
constexpr uint32_t kTtc = 1u << 20;
constexpr int32_t kF1 = 145500000;
constexpr int32_t kF2 = 433000000;

double At(int h, int m, int s) {
  double t = 0;
  EXPECT_TRUE(TryEncodeDateTime(2019, 1, 2, h, m, s, t));
  return t;
}

TRawInfo Event(int64_t pos, double time, int32_t freq, uint32_t busy, std::string info2 = "",
               int32_t level = -805) {
  TRawInfo r;
  r.Position = pos;
  r.DataType = kEventRecordType;
  r.Time = time;
  r.Freq = freq;
  r.Level = level;
  r.Busy = busy;
  r.Info2 = std::move(info2);
  return r;
}

// An event record dated as its position implies (10:00:00 at byte 0), or
// `lateSeconds` later than that.
TRawInfo Ev(int64_t pos, int32_t freq, uint32_t busy, std::string info2 = "", int32_t level = -805,
            double lateSeconds = 0) {
  const double time = At(10, 0, 0) + static_cast<double>(pos) / kBytesPerDay + lateSeconds / 86400;
  return Event(pos, time, freq, busy, std::move(info2), level);
}

TRawInfo Idle(int64_t pos, int32_t freq = kF1, double lateSeconds = 0) {
  return Ev(pos, freq, 0, "", -805, lateSeconds);
}

// Accompanying-information record "D<n>".
TRawInfo D(int n, std::string info1, std::string info2 = "", std::string info3 = "") {
  TRawInfo r;
  r.DataType = 0x4430 + n;
  r.Info1 = std::move(info1);
  r.Info2 = std::move(info2);
  r.Info3 = std::move(info3);
  return r;
}

std::string Summary(const TLogInfo& log) {
  return Fmt("%lld-%lld f%d m%d L%d [", static_cast<long long>(log.StartPos),
             static_cast<long long>(log.EndPos), log.Freq, log.RxMode, log.Level) +
         log.HuzuiInfo + "]";
}

struct Built {
  std::vector<TLogInfo> logs;
  bool sqSkip = false;
  LogAnalysisResult result;
};

Built Build(const std::vector<TRawInfo>& records) {
  LogTable table;
  Built b;
  RxModeTexts texts;
  b.result = LogAnalysis(records.data(), static_cast<int>(records.size()), table.LogInfo.get(),
                         table.LogCount, b.sqSkip, texts);
  b.logs.assign(table.LogInfo.get(), table.LogInfo.get() + table.LogCount);
  return b;
}

std::vector<std::string> Summaries(const std::vector<TLogInfo>& logs) {
  std::vector<std::string> out;
  for (const TLogInfo& l : logs) out.push_back(Summary(l));
  return out;
}

struct WalkCase {
  const char* name;
  std::vector<TRawInfo> records;  // after a leading idle record at byte 1000
  std::vector<std::string> logs;
  bool sqSkip;
};

}  // namespace

TEST(LogAnalysis, WorkedExample) {
  const std::vector<TRawInfo> records = {
      Event(100000, At(10, 0, 0), 145500000, kNoise, "NFM", -805),
      D(3, "CTCSS:088.5 "),
      Event(484000, At(10, 0, 5), 145500000, kNoise, "NFM", -805),
      Event(868000, At(10, 0, 10), 145500000, 0, "", -805),
      D(5, "", "Group:0000001234", "User:0000000567 Slot:2"),
      Event(1636000, At(10, 0, 20), 390012500, kTtc, "", -650),
      Event(2020000, At(10, 0, 25), 390012500, kTtc, "", -650),
      Event(2404000, At(10, 0, 30), 390012500, 0, "", -650),
  };
  LogTable table;
  bool sqSkip = false;
  RxModeTexts texts{"WFM", "*SLOT2"};
  const LogAnalysisResult result =
      LogAnalysis(records.data(), 8, table.LogInfo.get(), table.LogCount, sqSkip, texts);
  EXPECT_FALSE(result.Overflowed());
  EXPECT_FALSE(sqSkip);
  EXPECT_EQ(texts.Busy2RxMode_Ana, "");
  EXPECT_EQ(texts.Busy2RxMode_Slot, "");
  ASSERT_EQ(table.LogCount, 2);
  TLogInfo log0{
      100000, 868000, At(10, 0, 0), At(10, 0, 10), 145500000, -805, 1, "NFM Rec StartCTCSS:088.5 "};
  TLogInfo log1{1636000,
                2404000,
                At(10, 0, 20),
                At(10, 0, 30),
                390012500,
                -650,
                17,
                "Group:0000001234 User:0000000567 Slot:2"};
  EXPECT_EQ(table.LogInfo[0], log0);
  EXPECT_EQ(table.LogInfo[1], log1);

  // A later T-TC log shows the identities of the ended call in brackets.
  std::vector<TRawInfo> more = records;
  more.push_back(Event(3172000, At(10, 0, 40), 390012500, kTtc));
  more.push_back(Event(3556000, At(10, 0, 45), 390012500, 0));
  const Built b = Build(more);
  ASSERT_EQ(b.logs.size(), 3u);
  EXPECT_EQ(b.logs[2].HuzuiInfo, "Group:0000001234 (User:0000000567) (Slot:2)");
}

TEST(LogAnalysis, WalkActions) {
  const WalkCase cases[] = {
      {"analogue start, continue, close",
       {Ev(100000, kF1, kNoise, "NFM"), D(3, "CTCSS:088.5 "), Ev(200000, kF1, kNoise, "NFM"),
        Idle(300000)},
       {"100000-300000 f145500000 m1 L-805 [NFM CTCSS:088.5 ]"},
       false},
      {"convert drops the tone text and its blank, keeps earlier text",
       {Ev(100000, kF1, kNoise, "NFM"), D(1, "12", "", "34"), D(3, "CTCSS:088.5 "),
        D(2, "NAC:293 "), Ev(200000, kF1, kDStar, "", -600), Idle(300000)},
       {"100000-300000 f145500000 m3 L-600 [C:12 R:34NAC:293 ]"},
       false},
      {"convert drops a DCS text",
       {Ev(100000, kF1, kNoise, "NFM"), D(2, "DCS:023 "), D(2, "RAN:1"),
        Ev(200000, kF1, kDStar, "", -600), Idle(300000)},
       {"100000-300000 f145500000 m3 L-600 [RAN:1]"},
       false},
      {"convert with the tone text at the very end",
       {Ev(100000, kF1, kNoise, "NFM"), D(2, "RAN:1 "), D(3, "CTCSS:088.5"),
        Ev(200000, kF1, kDStar), Idle(300000)},
       {"100000-300000 f145500000 m3 L-805 [RAN:1 ]"},
       false},
      {"analogue after digital splits",
       {Ev(100000, kF1, kDStar), Ev(200000, kF1, kNoise, "NFM"), Idle(300000)},
       {"100000-200000 f145500000 m3 L-805 []", "200000-300000 f145500000 m1 L-805 [NFM ]"},
       false},
      {"digital after digital continues in the first mode",
       {Ev(100000, kF1, kDStar), Ev(200000, kF1, kDmr1), Idle(300000)},
       {"100000-300000 f145500000 m3 L-805 []"},
       false},
      {"DMR slot 2 in front of the text",
       {Ev(100000, kF1, kDmr2), D(2, "ColorCode:1"), Idle(200000)},
       {"100000-200000 f145500000 m12 L-805 [*SLOT2 ColorCode:1]"},
       false},
      {"busy record on another frequency splits",
       {Ev(100000, kF1, kNoise, "NFM"), Ev(200000, kF2, kNoise, "NFM", -700), Idle(300000, kF2)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]", "200000-300000 f433000000 m1 L-700 [NFM ]"},
       false},
      {"idle record on another frequency, then busy: the mode-0 piece is not stored",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(200000, kF2), Ev(300000, kF2, kNoise, "NFM"),
        Idle(400000, kF2)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]", "300000-400000 f433000000 m1 L-805 [NFM ]"},
       false},
      {"idle record on another frequency, then idle: the mode-0 log is stored",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(200000, kF2), Idle(300000, kF2)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]", "200000-300000 f433000000 m0 L-805 []"},
       false},
      {"time skip splits; the pieces join again",
       {Ev(100000, kF1, kNoise, "NFM"), Ev(200000, kF1, kNoise, "NFM", -805, 2),
        Idle(300000, kF1, 2)},
       {"100000-300000 f145500000 m1 L-805 [NFM ]"},
       true},
      {"1.5 seconds late is a time skip",
       {Ev(100000, kF1, kDStar), Ev(200000, kF1, kDStar, "", -805, 1.5), Idle(300000)},
       {"100000-300000 f145500000 m3 L-805 []"},
       true},
      {"0.5 seconds late is no time skip",
       {Ev(100000, kF1, kDStar), Ev(200000, kF1, kDStar, "", -805, 0.5), Idle(300000)},
       {"100000-300000 f145500000 m3 L-805 []"},
       false},
      {"time skip between digital modes keeps the pieces apart",
       {Ev(100000, kF1, kDStar), Ev(200000, kF1, kDmr1, "", -805, 2), Idle(300000, kF1, 2)},
       {"100000-200000 f145500000 m3 L-805 []", "200000-300000 f145500000 m12 L-805 [*SLOT1 ]"},
       true},
      {"time skip turns a convert into a split; the tone text stays",
       {Ev(100000, kF1, kNoise, "NFM"), D(3, "CTCSS:088.5 "), Ev(200000, kF1, kDStar, "", -600, 2),
        Idle(300000, kF1, 2)},
       {"100000-200000 f145500000 m1 L-805 [NFM CTCSS:088.5 ]",
        "200000-300000 f145500000 m3 L-600 []"},
       true},
      {"T-TC without D5: placeholders; D1 to D4 texts stay out, D4 adds a blank",
       {Ev(100000, kF2, kTtc), D(1, "1", "", "2"), D(2, "NAC:1"), D(3, "CTCSS:088.5 "),
        D(4, "", "A", "B"), Idle(200000, kF2)},
       {"100000-200000 f433000000 m17 L-805 [Group:??????? User:??????? Slot:? ]"},
       false},
      {"T-TC identities get brackets once the call ends, only once",
       {D(5, "", "Group:0000001234", "User:0000000567 Slot:2"), Ev(100000, kF2, kTtc),
        Idle(200000, kF2), Ev(300000, kF2, kTtc), Idle(400000, kF2), Ev(500000, kF2, kTtc),
        Idle(600000, kF2)},
       {"100000-200000 f433000000 m17 L-805 [Group:0000001234 User:0000000567 Slot:2]",
        "300000-400000 f433000000 m17 L-805 [Group:0000001234 (User:0000000567) (Slot:2)]",
        "500000-600000 f433000000 m17 L-805 [Group:0000001234 (User:0000000567) (Slot:2)]"},
       false},
      {"GoHome brings the placeholders back",
       {D(5, "", "Group:0000001234", "User:0000000567 Slot:2"), D(5, "xGoHomex"),
        Ev(100000, kF2, kTtc), Idle(200000, kF2)},
       {"100000-200000 f433000000 m17 L-805 [Group:??????? User:??????? Slot:?]"},
       false},
      {"D5 without a slot: user and slot placeholders, group taken",
       {D(5, "", "Group:9", "User:5"), Ev(100000, kF2, kTtc), Idle(200000, kF2)},
       {"100000-200000 f433000000 m17 L-805 [Group:9 User:??????? Slot:?]"},
       false},
      {"T-TC identities are appended after earlier text with a blank",
       {D(2, "NAC:1"), Ev(100000, kF2, kTtc), Idle(200000, kF2)},
       {"100000-200000 f433000000 m17 L-805 [NAC:1 Group:??????? User:??????? Slot:?]"},
       false},
      {"texts before an idle record while no log is open are discarded",
       {D(2, "NAC:1 "), Idle(50000), Ev(100000, kF1, kNoise, "NFM"), Idle(200000)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]"},
       false},
      {"texts before a busy record belong to the log it opens",
       {D(2, "NAC:1 "), Ev(100000, kF1, kNoise, "NFM"), Idle(200000)},
       {"100000-200000 f145500000 m1 L-805 [NFM NAC:1 ]"},
       false},
      {"second tone text ignored, codes appended every time",
       {Ev(100000, kF1, kNoise, "NFM"), D(3, "CTCSS:088.5 "), D(2, "DCS:023 "), D(2, "RAN:1 "),
        D(2, "RAN:1 "), Idle(200000)},
       {"100000-200000 f145500000 m1 L-805 [NFM CTCSS:088.5 RAN:1 RAN:1 ]"},
       false},
      {"tone texts never enter a digital log",
       {Ev(100000, kF1, kDStar), D(3, "CTCSS:088.5 "), D(2, "ColorCode:1 "), Idle(200000)},
       {"100000-200000 f145500000 m3 L-805 [ColorCode:1 ]"},
       false},
      {"D4 texts, a blank before each but the first",
       {Ev(100000, kF1, kNoise, "NFM"), D(4, "", "A", "B"), D(4, "", "C", "D"), Idle(200000)},
       {"100000-200000 f145500000 m1 L-805 [NFM A B C D]"},
       false},
      {"records of other kinds are skipped",
       {Ev(100000, kF1, kNoise, "NFM"), D(6, "RAN:1"), D(9, "RAN:2"), D(0, "RAN:3"), Idle(200000)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]"},
       false},
      {"logs 99 bytes apart are joined, different texts with a blank",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(200000), Ev(200099, kF1, kNoise, "NFM"), D(2, "RAN:1"),
        Idle(300000)},
       {"100000-300000 f145500000 m1 L-805 [NFM  NFM RAN:1]"},
       false},
      {"logs 100 bytes apart stay apart",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(200000), Ev(200100, kF1, kNoise, "NFM"), Idle(300000)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]", "200100-300000 f145500000 m1 L-805 [NFM ]"},
       false},
      {"touching logs of different frequencies stay apart",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(200000), Ev(200000, kF2, kNoise, "NFM"),
        Idle(300000, kF2)},
       {"100000-200000 f145500000 m1 L-805 [NFM ]", "200000-300000 f433000000 m1 L-805 [NFM ]"},
       false},
      {"a log of 42239 bytes is dropped",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(142239)},
       {},
       false},
      {"a log of 42240 bytes stays",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(142240)},
       {"100000-142240 f145500000 m1 L-805 [NFM ]"},
       false},
      {"short pieces that join into a long enough log survive",
       {Ev(100000, kF1, kNoise, "NFM"), Idle(130000), Ev(130050, kF1, kNoise, "NFM"), Idle(160000)},
       {"100000-160000 f145500000 m1 L-805 [NFM ]"},
       false},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TRawInfo> records = {Idle(1000)};  // its zero-length log is dropped
    records.insert(records.end(), c.records.begin(), c.records.end());
    const Built b = Build(records);
    EXPECT_EQ(Summaries(b.logs), c.logs);
    EXPECT_EQ(b.sqSkip, c.sqSkip);
  }
}

TEST(LogAnalysis, FirstRecordOpensWithRecStart) {
  // A busy first record: "Rec Start" with the mode word in front.
  Built b = Build({Ev(100000, kF1, kNoise, "NFM"), Idle(200000)});
  EXPECT_EQ(Summaries(b.logs),
            std::vector<std::string>{"100000-200000 f145500000 m1 L-805 [NFM Rec Start]"});
  // An idle first record makes a zero-length log that is dropped.
  b = Build({Idle(100000)});
  EXPECT_TRUE(b.logs.empty());
}

TEST(LogAnalysis, EndTimesOfCloseAndSplit) {
  // Closed: the idle record's time. Split: start + byte distance, whatever
  // the splitting record's own time says.
  const Built b = Build({Ev(100000, kF1, kDStar), Ev(868000, kF1, kNoise, "NFM", -805, 30),
                         Event(1636000, At(11, 0, 0), kF1, 0)});
  ASSERT_EQ(b.logs.size(), 2u);
  EXPECT_EQ(FormatDateTime("hh:nn:ss", b.logs[0].StartTime), "10:00:01");
  EXPECT_EQ(FormatDateTime("hh:nn:ss", b.logs[0].EndTime), "10:00:11");
  EXPECT_DOUBLE_EQ(b.logs[0].EndTime, b.logs[0].StartTime + 768000 / kBytesPerDay);
  EXPECT_EQ(b.logs[1].EndTime, At(11, 0, 0));
  EXPECT_FALSE(b.sqSkip);  // a split by mode is no time skip
}

TEST(LogAnalysis, ClearsTextsAtStartAndNeverClearsTheSkipFlag) {
  const std::vector<TRawInfo> records = {Ev(100000, kF1, kNoise, "DSTAR"), Idle(200000)};
  LogTable table;
  table.LogCount = 7;
  bool sqSkip = true;
  RxModeTexts texts{"WFM", "*SLOT2"};
  LogAnalysis(records.data(), 2, table.LogInfo.get(), table.LogCount, sqSkip, texts);
  ASSERT_EQ(table.LogCount, 1);
  EXPECT_EQ(table.LogInfo[0].HuzuiInfo, " Rec Start");
  EXPECT_TRUE(sqSkip);
}

TEST(LogAnalysis, FullTableStopsStoringButKeepsWalking) {
  // 2100 separate receptions; the leading idle record's zero-length log
  // takes one entry during the walk and is dropped afterwards.
  std::vector<TRawInfo> records = {Idle(1000)};
  for (int k = 0; k < 2100; ++k) {
    const int64_t at = 100000 + int64_t{k} * 100000;
    records.push_back(Ev(at, kF1, kNoise, "NFM"));
    records.push_back(Idle(at + 50000));
  }
  // After the table is full a time skip is still noticed.
  const int64_t last = 100000 + int64_t{2100} * 100000;
  records.push_back(Ev(last, kF1, kNoise, "NFM"));
  records.push_back(Ev(last + 100000, kF1, kNoise, "NFM", -805, 5));

  std::vector<TLogInfo> storage(kLogCapacity + 1);
  storage.back().HuzuiInfo = "sentinel";
  int logCount = 0;
  bool sqSkip = false;
  RxModeTexts texts;
  const LogAnalysisResult result = LogAnalysis(records.data(), static_cast<int>(records.size()),
                                               storage.data(), logCount, sqSkip, texts);
  EXPECT_EQ(storage.back().HuzuiInfo, "sentinel");
  EXPECT_TRUE(result.Overflowed());
  EXPECT_EQ(result.UnstoredLogs, 101);  // 100 receptions and the skip's split piece
  EXPECT_EQ(logCount, 2000);
  EXPECT_EQ(storage[1999].StartPos, 100000 + int64_t{1999} * 100000);
  EXPECT_TRUE(sqSkip);
}

TEST(LogInfoInit, BlanksTheFirst501EntriesOnly) {
  LogTable table;
  table.LogCount = 9;
  for (int i = 0; i < kLogCapacity; ++i) table.LogInfo[i].Freq = 1;
  TLogInfo blank;
  blank.HuzuiInfo = "blank";
  LogInfo_init(table.LogInfo.get(), table.LogCount, blank);
  EXPECT_EQ(table.LogCount, 0);
  EXPECT_EQ(table.LogInfo[0], blank);
  EXPECT_EQ(table.LogInfo[500], blank);
  EXPECT_EQ(table.LogInfo[501].Freq, 1);
}
