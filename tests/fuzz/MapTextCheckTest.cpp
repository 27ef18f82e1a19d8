// The fuzz target's readers of map files refuse what a map program would:
// without this, a writer's fault could pass the fuzzer unseen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapTextCheck.h"

using namespace mv::fuzz;

TEST(MapTextCheck, XmlFaultsAreFound) {
  struct Row {
    std::string text;
    bool good;
  };
  const Row rows[] = {
      {"<?xml version=\"1.0\"?>\n<a x=\"1\"><b>t &amp; &lt;u&gt;</b><c/></a>\n", true},
      {"<a>\xC3\xA9\xF0\x9F\x93\xA1</a>", true},
      {"<a><b></a></b>", false},
      {"<a>x</a><b/>", false},
      {"<a>x & y</a>", false},
      {"<a>&nbsp;</a>", false},
      {"<a x=\"<\"/>", false},
      {"<a x='1'/>", false},
      {"<a>\x01</a>", false},
      {"<a>\xFF</a>", false},
      {"<a>\xED\xA0\x80</a>", false},  // a surrogate
      {"<a>\xEF\xBF\xBF</a>", false},  // U+FFFF
      {"<a>\xC3</a>", false},
      {"<a>", false},
      {"text", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(XmlProblem(row.text).empty(), row.good) << row.text;
}

TEST(MapTextCheck, JsonFaultsAreFound) {
  struct Row {
    std::string text;
    bool good;
  };
  const Row rows[] = {
      {"{\"a\":[1,-2.5,3e4,true,false,null,\"x\\n\\u00e9\"],\"b\":{}}\n", true},
      {"[]", true},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"[01]", false},
      {"[1.]", false},
      {"[\"a\nb\"]", false},
      {"[\"\\x\"]", false},
      {"[\"\xFF\"]", false},
      {"[\"a\"", false},
      {"[1] [2]", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(JsonProblem(row.text).empty(), row.good) << row.text;
}

// The fuzz target counts a map's shapes in what these readers parsed: a
// description that holds "Point" or "<wpt " as text counts nothing.
TEST(MapTextCheck, ShapesAreCountedFromTheParsedText) {
  std::vector<std::string> types;
  const std::string json =
      "{\"features\":[{\"geometry\":{\"type\":\"Point\"},\"properties\":{\"type\":\"x\\\"Point\","
      "\"geometry\":\"\\\"Point\\\"\"}},{\"geometry\":{\"type\":\"LineString\"}}]}";
  ASSERT_EQ(JsonProblem(json, &types), "");
  EXPECT_EQ(types, (std::vector<std::string>{"Point", "LineString"}));

  std::map<std::string, size_t, std::less<>> elements;
  ASSERT_EQ(XmlProblem("<gpx><wpt a=\"&lt;wpt \"><desc>&lt;wpt &lt;Point&gt;</desc></wpt></gpx>",
                       &elements),
            "");
  EXPECT_EQ(elements,
            (std::map<std::string, size_t, std::less<>>{{"desc", 1}, {"gpx", 1}, {"wpt", 1}}));
}
