#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/CsvText.h"

using namespace mv;
using namespace std::string_literals;

namespace {

// Titles and rows given as lists of texts.
struct ListRows : TableRows {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
  int ColumnCount() const override { return static_cast<int>(titles.size()); }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  std::string Title(int col) const override { return titles[col]; }
  std::vector<std::string> RowTexts(int row) const override {
    std::vector<std::string> texts = rows[row];
    texts.resize(titles.size());
    return texts;
  }
};

}  // namespace

TEST(CsvLines, LogExportTitleThenShownRowsInOrder) {
  ListRows g;
  g.titles = {"START", "END",         "FREQ. (MHz)", "LEVEL",
              "MODE",  "AUDIO START", "AUDIO END",   "VARIOUS"};
  const std::string title = "START,END,FREQ. (MHz),LEVEL,MODE,AUDIO START,AUDIO END,VARIOUS\r\n";
  EXPECT_EQ(CsvLines(g), title);  // no log shown

  g.rows = {{"a", "", "0145.00000", "", "NFM", "", "", "x,y"}, {}, {"c"}};
  EXPECT_EQ(CsvLines(g), title + "a,,0145.00000,,NFM,,,x,y\r\n" + ",,,,,,,\r\n" + "c,,,,,,,\r\n");
}

TEST(CsvLines, RecordListOfAnEmptyWindowIsItsTitleLine) {
  ListRows g;
  g.titles = {"Timing",     "Position",  "Header", "Date / time", "Freq.(MHz)",
              "Level(dBm)", "Busy flag", "Info 1", "Info. 2",     "Info. 3"};
  EXPECT_EQ(
      CsvLines(g),
      "Timing,Position,Header,Date / time,Freq.(MHz),Level(dBm),Busy flag,Info 1,Info. 2,Info. "
      "3\r\n");
}

// A long list is made in two halves at once: its lines are those of a
// short one, in order, around the middle and at both ends.
TEST(CsvLines, ALongListIsTheSameLinesInOrder) {
  for (const int count : {3999, 4000, 4001, 20001}) {
    ListRows g;
    g.titles = {"A", "B"};
    std::string want = "A,B\r\n";
    for (int i = 0; i < count; ++i) {
      g.rows.push_back({std::to_string(i), i % 7 ? "x" : ""});
      want += std::to_string(i) + "," + (i % 7 ? "x" : "") + "\r\n";
    }
    EXPECT_EQ(CsvLines(g), want) << count << " rows";
  }
}

TEST(CsvLines, BytesKept) {
  ListRows g;
  g.titles = {"\xE9t\xE9"s, "a\0b"s};  // zero bytes are kept
  EXPECT_EQ(CsvLines(g), "\xE9t\xE9,a\0b\r\n"s);
  g.rows = {{"", ""}, {"x"}};
  EXPECT_EQ(CsvLines(g), "\xE9t\xE9,a\0b\r\n,\r\nx,\r\n"s);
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
      // Runs of ASCII are taken eight bytes at a time: marks on either
      // side of a word's edge, and after a run of whole words.
      {"0123456\xE9"
       "89abcdef\xB0xyz",
       "0123456\xC3\xA9"
       "89abcdef\xC2\xB0xyz",
       "0123456\xE9"
       "89abcdef\xB0xyz",
       "0123456?89abcdef?xyz"},
      {"0123456789abcdefgh\xE9", "0123456789abcdefgh\xC3\xA9", "0123456789abcdefgh\xE9",
       "0123456789abcdefgh?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Utf8), c.utf8);
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Latin1), c.latin1);
    EXPECT_EQ(EncodeForCharset(c.in, Charset::Ascii), c.ascii);
    // A text given away (a list just made) is handed back when all ASCII.
    EXPECT_EQ(EncodeForCharset(std::string(c.in), Charset::Utf8), c.utf8);
    EXPECT_EQ(EncodeForCharset(std::string(c.in), Charset::Latin1), c.latin1);
    EXPECT_EQ(EncodeForCharset(std::string(c.in), Charset::Ascii), c.ascii);
  }
  EXPECT_EQ(EncodeForCharset(std::string("plain ascii, 27 bytes long"), Charset::Ascii),
            "plain ascii, 27 bytes long");
}
