// The channel list and DMR ID list readers against good and bad files:
// every fault a clear outcome with its line, and nothing taken from a list
// that has one.
#include "library/NameLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv::testing {
namespace {

using O = NameListOutcome;

constexpr const char* kChannelTitle =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\r\n";

std::string Channel(int location, const std::string& name, const std::string& freq) {
  return std::to_string(location) + "," + name + "," + freq +
         ",,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,\r\n";
}

struct Case {
  const char* name;
  std::string text;
  O outcome;
  int line;
  std::vector<NamedNumber> entries;
};

// The list read as it comes, `piece` bytes at a time: a CR LF, a
// doubled quote, a UTF-8 sequence or a byte-order mark split between two
// pieces reads as when held whole.
NameListResult ReadInPieces(NameListKind kind, std::string_view text, size_t piece) {
  NameListResult r = ReadNameList(kind, text, piece);
  if (r.Outcome == NameListOutcome::Read) {
    EXPECT_EQ(r.Count, static_cast<int64_t>(r.Entries.size()));
  }
  return r;
}

void Check(const Case& c, const NameListResult& r) {
  EXPECT_EQ(r.Outcome, c.outcome) << c.name << ": " << NameListProblemText(r);
  EXPECT_EQ(r.Line, c.line) << c.name;
  ASSERT_EQ(r.Entries.size(), c.entries.size()) << c.name;
  for (size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(r.Entries[i].Number, c.entries[i].Number) << c.name;
    EXPECT_EQ(r.Entries[i].Name, c.entries[i].Name) << c.name;
  }
}

TEST(NameLists, ChannelLists) {
  const std::string t = kChannelTitle;
  const Case kCases[] = {
      {"three channels, any order",
       t + Channel(2, "Repeater", "145.600000") + Channel(1, "\"Calling, simplex\"", "145.500000") +
           Channel(3, "PMR 1", "446.006250"),
       O::Read,
       0,
       {{145500000, "Calling, simplex"}, {145600000, "Repeater"}, {446006250, "PMR 1"}}},
      {"byte-order mark, LF lines, UTF-8 name",
       "\xef\xbb\xbfName,Frequency\n\"Br\xc3\xbcssel\",430.1\n",
       O::Read,
       0,
       {{430100000, "Br\xc3\xbcssel"}}},
      {"a doubled quote and a line break inside quotes",
       "Name,Frequency\r\"Say \"\"hi\"\"\r\nthere\",145.5\r",
       O::Read,
       0,
       {{145500000, "Say \"hi\"\r\nthere"}}},
      {"a bad line after a field of two lines",
       "Name,Frequency\r\"a\r\nb\",145.5\rc,x\r",
       O::BadValue,
       4,
       {}},
      {"no Frequency column", "Location,Name,Duplex\r\n1,a,\r\n", O::MissingColumns, 1, {}},
      {"no Name column", "Location,Frequency\r\n1,145.5\r\n", O::MissingColumns, 1, {}},
      {"UTF-16", std::string("\xff\xfeN\0a\0", 6), O::BadEncoding, 1, {}},
      {"Latin-1 name", t + Channel(1, "Br\xfcssel", "145.5"), O::BadEncoding, 2, {}},
      // Counted as line 1 when only CR ended the lines.
      {"Latin-1 name, CR-only lines",
       "Name,Frequency\rA,145.5\rBr\xfcssel,145.6\r",
       O::BadEncoding,
       3,
       {}},
      {"Latin-1 name, LF then CR LF lines",
       "Name,Frequency\nA,145.5\r\nBr\xfcssel,145.6\r\n",
       O::BadEncoding,
       3,
       {}},
      {"a zero byte", t + Channel(1, std::string("a\0b", 3), "145.5"), O::BadEncoding, 2, {}},
      {"the same frequency named twice",
       t + Channel(1, "a", "145.500000") + Channel(2, "b", "145.5"),
       O::Duplicate,
       3,
       {}},
      {"the same channel twice",
       t + Channel(1, "a", "145.5") + Channel(2, "a", "145.500"),
       O::Read,
       0,
       {{145500000, "a"}}},
      {"a frequency that is no number", t + Channel(1, "a", "145;5"), O::BadValue, 2, {}},
      {"seven decimals", t + Channel(1, "a", "145.5000001"), O::BadValue, 2, {}},
      {"zero", t + Channel(1, "a", "0.000000"), O::BadValue, 2, {}},
      {"a bad line after good ones",
       t + Channel(1, "a", "145.5") + Channel(2, "b", "145.6") + Channel(3, "c", "x"),
       O::BadValue,
       4,
       {}},
      {"a quote left open", t + "1,\"open,145.5\r\n", O::BadQuoting, 2, {}},
      {"titles only", t, O::Empty, 0, {}},
      {"nothing", "", O::Empty, 0, {}},
  };
  for (const Case& c : kCases) {
    Check(c, ReadChannelList(c.text));
    for (const size_t piece : {1, 2, 7})
      Check(c, ReadInPieces(NameListKind::Channels, c.text, piece));
  }
}

TEST(NameLists, DmrIdLists) {
  const std::string t = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
  const Case kCases[] = {
      {"two users",
       t + "2345678,DL1ABC,Anna,Beck,Bonn,NRW,Germany\r\n1234567,G4XYZ,Bob,,,,\r\n",
       O::Read,
       0,
       {{1234567, "G4XYZ Bob"}, {2345678, "DL1ABC Anna Beck"}}},
      {"columns in another order, any case",
       "country,last_name,first_name,callsign,radio_id\r\nUK,Cole,Cy,M0AAA,235001\r\n",
       O::Read,
       0,
       {{235001, "M0AAA Cy Cole"}}},
      {"no LAST_NAME", "RADIO_ID,CALLSIGN,FIRST_NAME\r\n1,A,B\r\n", O::MissingColumns, 1, {}},
      {"ID 0", t + "0,A,B,C,,,\r\n", O::BadValue, 2, {}},
      {"ID past 24 bits", t + "16777216,A,B,C,,,\r\n", O::BadValue, 2, {}},
      {"ID with a letter", t + "12a,A,B,C,,,\r\n", O::BadValue, 2, {}},
      {"the same ID for two users", t + "5,A,B,C,,,\r\n5,D,E,F,,,\r\n", O::Duplicate, 3, {}},
      {"Latin-1", t + "5,A,J\xf6rg,C,,,\r\n", O::BadEncoding, 2, {}},
  };
  for (const Case& c : kCases) {
    Check(c, ReadRadioIdList(c.text));
    for (const size_t piece : {1, 2, 7})
      Check(c, ReadInPieces(NameListKind::RadioIds, c.text, piece));
  }
}

// A national list has a few hundred thousand lines: read whole, or not at
// all when one line is bad.
TEST(NameLists, AHundredThousandLineIdList) {
  std::string text = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
  for (int i = 1; i <= 100000; ++i)
    text += std::to_string(1000000 + i) + ",CALL" + std::to_string(i) + ",First,Last,City,,X\r\n";
  const NameListResult whole = ReadRadioIdList(text);
  ASSERT_EQ(whole.Outcome, O::Read);
  ASSERT_EQ(whole.Entries.size(), 100000u);
  EXPECT_EQ(whole.Entries.back().Name, "CALL100000 First Last");
  text += "x,bad,line,,,,\r\n";
  const NameListResult bad = ReadRadioIdList(text);
  EXPECT_EQ(bad.Outcome, O::BadValue);
  EXPECT_EQ(bad.Line, 100002);
  EXPECT_TRUE(bad.Entries.empty());
  EXPECT_EQ(NameListProblemText(bad), "line 100002: \"x\" is no number in range");
}

}  // namespace
}  // namespace mv::testing
