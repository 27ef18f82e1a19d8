#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "view/LogGridText.h"

using namespace mv;

namespace {

double At(int h, int m, int s) {
  double t = 0;
  EXPECT_TRUE(TryEncodeDateTime(2019, 1, 2, h, m, s, t));
  return t;
}

std::string Row(const TLogInfo& log, bool sqSkip = false) {
  const LogRowTexts cells = LogRowCells(log, sqSkip);
  std::string row;
  for (int c = 0; c < kLogGridColCount; ++c) row += (c ? "|" : "") + cells[c];
  return row;
}

TLogInfo Analogue(std::string huzui) {
  return TLogInfo{100000, 868000, At(10, 0, 0),    At(10, 0, 10), 145500000,
                  -805,   1,      std::move(huzui)};
}

}  // namespace

TEST(LogGridText, NumberCells) {
  const struct {
    int32_t freq;
    const char* text;
  } freqs[] = {{0, ""},
               {9, "0000.00000"},
               {50, "0000.00005"},
               {145500000, "0145.50000"},
               {1296012345, "1296.01234"}};
  for (const auto& f : freqs) EXPECT_EQ(FreqText(f.freq), f.text) << f.freq;
  const struct {
    int32_t level;
    const char* text;
  } levels[] = {{0, ""},         {-805, "-080.5"},  {-5, "-000.5"},
                {1234, "123.4"}, {-1205, "-120.5"}, {7, "000.7"}};
  for (const auto& l : levels) EXPECT_EQ(LevelText(l.level), l.text) << l.level;
}

TEST(LogGridText, ModeNames) {
  const struct {
    int32_t mode;
    const char* name;
  } cases[] = {{0, ""},     {1, "ANALOG"},   {2, "P25"},   {3, "D-STAR"}, {4, "YAESU"},
               {5, ""},     {6, "DCR/NXDN"}, {7, "dPMR"},  {8, ""},       {9, "ALINCO"},
               {12, "DMR"}, {16, "T-DM"},    {17, "T-TC"}, {18, ""}};
  for (const auto& c : cases) EXPECT_EQ(RxModeName(c.mode), c.name) << c.mode;
}

TEST(LogGridText, RowRendering) {
  TLogInfo startless = Analogue("x");
  startless.StartTime = 0;
  TLogInfo openEnd = Analogue("");
  openEnd.EndPos = 0;
  TLogInfo skipped = Analogue("");
  skipped.EndTime = At(12, 0, 0);
  TLogInfo dstar = Analogue(" X");
  dstar.RxMode = 3;
  TLogInfo none = Analogue(" NFM X");
  none.RxMode = 0;
  const struct {
    const char* name;
    TLogInfo log;
    bool sqSkip;
    const char* row;
  } cases[] = {
      {"blank log", TLogInfo{}, false, "|||||||"},
      {"analogue log with its mode word", Analogue("NFM Rec StartCTCSS:088.5 "), false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|NFM|00:00:01.302|00:00:11.302|"
       "Rec StartCTCSS:088.5 "},
      {"no start time: both date cells empty", startless, false,
       "||0145.50000|-080.5|ANALOG|00:00:01.302|00:00:11.302|x"},
      {"skip flag without end position: end = start", openEnd, true,
       "2019/01/02 10:00:00|2019/01/02 10:00:00|0145.50000|-080.5|ANALOG|00:00:01.302||"},
      {"skip flag: end from positions", skipped, true,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|ANALOG|00:00:01.302|"
       "00:00:11.302|"},
      {"no skip flag: stored end time", skipped, false,
       "2019/01/02 10:00:00|2019/01/02 12:00:00|0145.50000|-080.5|ANALOG|00:00:01.302|"
       "00:00:11.302|"},
      {"no mode word: ANALOG, one leading blank dropped", Analogue("  X"), false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|ANALOG|00:00:01.302|"
       "00:00:11.302| X"},
      {"a later word wins and cuts the text", Analogue("NFM a USB b"), false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|USB|00:00:01.302|"
       "00:00:11.302|b"},
      {"words are searched in fixed order in the cut text", Analogue("AM NFM x"), false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|NFM|00:00:01.302|"
       "00:00:11.302|x"},
      {"digital log: text unchanged", dstar, false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5|D-STAR|00:00:01.302|"
       "00:00:11.302| X"},
      {"mode 0: empty mode, text unchanged", none, false,
       "2019/01/02 10:00:00|2019/01/02 10:00:10|0145.50000|-080.5||00:00:01.302|"
       "00:00:11.302| NFM X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Row(c.log, c.sqSkip), c.row);
  }
}

TEST(LogGridText, TitlesAndAnEmptyLogsRow) {
  std::string titles;
  for (const char* t : kLogGridHeaders) titles += std::string(titles.empty() ? "" : ",") + t;
  EXPECT_EQ(titles, "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS");
  EXPECT_EQ(Row(TLogInfo{}), "|||||||");
}
