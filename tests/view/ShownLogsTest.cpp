#include <gtest/gtest.h>

#include <vector>

#include "view/LogGridText.h"
#include "view/ShownLogs.h"

using namespace mv;

namespace {

TLogInfo Log(int32_t mode, int32_t freq, std::string huzui) {
  TLogInfo l;
  l.StartPos = 100000;
  l.EndPos = 200000;
  l.RxMode = mode;
  l.Freq = freq;
  l.HuzuiInfo = std::move(huzui);
  return l;
}

}  // namespace

TEST(LogFilter, Cases) {
  const TLogInfo analogue = Log(1, 145500000, "NFM Rec Start");
  LogFilter allOff;
  for (bool& m : allOff.Mode) m = false;
  LogFilter noAnalog;
  noAnalog.Mode[0] = false;
  LogFilter noTetra;
  noTetra.Mode[8] = false;
  auto freq = [](const char* text, bool all = false) {
    LogFilter f;
    f.FreqAll = all;
    f.FreqText = text;
    return f;
  };
  auto code = [](const char* text, bool all = false) {
    LogFilter f;
    f.CodeAll = all;
    f.CodeText = text;
    return f;
  };
  const struct {
    const char* name;
    TLogInfo log;
    LogFilter filter;
    bool passes;
  } cases[] = {
      {"start state", analogue, LogFilter{}, true},
      {"mode box off", analogue, noAnalog, false},
      {"mode 0 never hidden", Log(0, 145500000, ""), allOff, true},
      {"T-DM under TETRA", Log(16, 1, ""), noTetra, false},
      {"T-TC under TETRA", Log(17, 1, ""), noTetra, false},
      {"other boxes do not hide", Log(12, 1, ""), noTetra, true},
      {"145.5 finds 0145.50000", analogue, freq("145.5"), true},
      {"0145 finds 0433.01450", Log(1, 433014500, ""), freq("0145"), true},
      {"six decimals match nothing", analogue, freq("145.500000"), false},
      {"empty frequency text", analogue, freq(""), true},
      {"frequency ALL ignores the text", analogue, freq("999", true), true},
      {"no frequency hidden by any text", Log(1, 0, ""), freq("0"), false},
      {"code searched in the stored text, mode word too", analogue, code("NFM"), true},
      {"code search is case-sensitive", analogue, code("nfm"), false},
      {"empty code text", Log(1, 1, ""), code(""), true},
      {"empty stored text hidden by any code", Log(1, 1, ""), code("x"), false},
      {"code ALL ignores the text", analogue, code("zzz", true), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogPassesFilter(c.log, c.filter), c.passes);
  }
}

TEST(ShownLogs, SixHundredLogsHundredShown) {
  std::vector<TLogInfo> logs;
  for (int i = 0; i < 600; ++i) logs.push_back(Log(i % 6 == 0 ? 3 : 1, 145500000, "NFM"));
  EXPECT_EQ(ShownLogs(logs.data(), 600, LogFilter{}).size(), 600u);

  LogFilter noAnalog;
  noAnalog.Mode[0] = false;
  const std::vector<int> shown = ShownLogs(logs.data(), 600, noAnalog);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(CountLabelText(100, 600), "100 / 600 log(s)");
  for (int r = 0; r < 100; ++r) {
    ASSERT_EQ(shown[r], r * 6) << r;
    ASSERT_EQ(LogRowCells(logs[shown[r]], false)[kLogColMode], "D-STAR") << r;
  }
}

TEST(ShownLogs, FewLogsInTableOrder) {
  const std::vector<TLogInfo> logs = {Log(1, 145500000, "NFM"), Log(3, 0, ""),
                                      Log(1, 433000000, "NFM")};
  LogFilter f;
  f.FreqAll = false;
  f.FreqText = "0";
  EXPECT_EQ(ShownLogs(logs.data(), 3, f), (std::vector<int>{0, 2}));
  EXPECT_EQ(LogRowCells(logs[2], false)[kLogColFreq], "0433.00000");
}

TEST(ShownLogs, NoLogsShowsNone) {
  EXPECT_TRUE(ShownLogs(nullptr, 0, LogFilter{}).empty());
  EXPECT_EQ(CountLabelText(0, 0), "0 / 0 log(s)");
}
