#include <gtest/gtest.h>

#include <string>

#include "output/CsvText.h"

using namespace mv;
using namespace std::string_literals;

namespace {

void SetRow(GridCells& g, int row, std::initializer_list<const char*> cells) {
  int col = 0;
  for (const char* c : cells) g.SetCell(col++, row, c);
}

}  // namespace

TEST(CsvLines, LogExportTitleThenShownRowsInOrder) {
  GridCells g(8, 10);  // more rows than shown, as after a filter
  SetRow(g, 0,
         {"START", "END", "FREQ. (MHz)", "LEVEL", "MODE", "AUDIO START", "AUDIO END", "VARIOUS"});
  const std::string title = "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS\r\n";
  EXPECT_EQ(CsvLines(g, 0, 0), title);  // no log shown

  SetRow(g, 1, {"a", "", "0145.00000", "", "NFM", "", "", "x,y"});
  SetRow(g, 3, {"c"});
  EXPECT_EQ(CsvLines(g, 0, 3),
            title + "a,,0145.00000,,NFM,,,x,y\r\n" + ",,,,,,,\r\n" + "c,,,,,,,\r\n");
}

TEST(CsvLines, RecordListOfAnEmptyWindow) {
  GridCells g(10, 1000);
  SetRow(g, 0,
         {"Timing", "Position", "Header", "Date / time", "Freq.(MHz)", "Level(dBm)", "Busy flag",
          "Info 1", "Info. 2", "Info. 3"});
  const std::string text = CsvLines(g, 0, g.RowCount() - 1);
  std::string expected =
      "Timing,Position,Header,Date / time,Freq.(MHz),Level(dBm),Busy flag,Info 1,Info. 2,Info. "
      "3\r\n";
  for (int i = 1; i < 1000; ++i) expected += ",,,,,,,,,\r\n";
  EXPECT_EQ(text, expected);
}

TEST(CsvLines, RangesAndBytes) {
  GridCells g(2, 3);
  g.SetCell(0, 0, "\xE9t\xE9"s);
  g.SetCell(1, 0, "a\0b"s);  // zero bytes are kept
  EXPECT_EQ(CsvLines(g, 0, 0), "\xE9t\xE9,a\0b\r\n"s);
  EXPECT_EQ(CsvLines(g, 2, 1), "");
  EXPECT_EQ(CsvLines(g, -5, 0), CsvLines(g, 0, 0));
  EXPECT_EQ(CsvLines(g, 2, 4), ",\r\n,\r\n,\r\n");  // past the row count: empty cells
}

TEST(EncodeForCharset, EachCharsetHoldsWhatItCan) {
  struct Case {
    std::string in, utf8, latin1, ascii;
  };
  const Case cases[] = {
      {"\xE9", "\xC3\xA9", "\xE9", "?"},
      {"caf\xE9,\xB0", "caf\xC3\xA9,\xC2\xB0", "caf\xE9,\xB0", "caf?,?"},
      {"\x80\xFF", "\xC2\x80\xC3\xBF", "\x80\xFF", "??"},
      {"a\0b\r\n"s, "a\0b\r\n"s, "a\0b\r\n"s, "a\0b\r\n"s},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Utf8), c.utf8);
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Latin1), c.latin1);
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Ascii), c.ascii);
  }
}
