// The one reading of the filter options that the scan and the search share.
#include "app/cli/FilterOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace mv {
namespace {

TEST(FilterOptions, EachOptionSetsItsFilterAndOnlyTheSearchTakesDates) {
  struct Case {
    const char* name;
    bool scan, search;  // taken by each command
  };
  const Case kCases[] = {
      {"--modes", true, true},  {"--freq", true, true},    {"--code", true, true},
      {"--from", false, true},  {"--to", false, true},     {"--logs", false, false},
      {"--mode", false, false}, {"--fromx", false, false}, {"-", false, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsFilterOption(c.name, FilterDates::Refused), c.scan) << c.name;
    EXPECT_EQ(IsFilterOption(c.name, FilterDates::Taken), c.search) << c.name;
  }

  FilterOptions f;
  std::string why;
  ASSERT_TRUE(TakeFilterOption("--modes", "DMR,TETRA", f, why));
  ASSERT_TRUE(TakeFilterOption("--freq", "145.5", f, why));
  ASSERT_TRUE(TakeFilterOption("--code", "ColorCode:03", f, why));
  ASSERT_TRUE(TakeFilterOption("--from", "2024/03/01 00:00:00", f, why));
  ASSERT_TRUE(TakeFilterOption("--to", "2024/03/31 23:59:59", f, why));
  LogFilter dmrTetra;
  ASSERT_TRUE(ParseModeList("DMR,TETRA", dmrTetra));
  for (int i = 0; i < kModeFilterCount; ++i) EXPECT_EQ(f.Filter.Mode[i], dmrTetra.Mode[i]) << i;
  EXPECT_FALSE(f.Filter.FreqAll);
  EXPECT_EQ(f.Filter.FreqText, "145.5");
  EXPECT_FALSE(f.Filter.CodeAll);
  EXPECT_EQ(f.Filter.CodeText, "ColorCode:03");
  ASSERT_TRUE(f.From && f.To);
  EXPECT_EQ(*f.From, StrToDateTimeStrict("2024/03/01 00:00:00"));
  EXPECT_EQ(*f.To, StrToDateTimeStrict("2024/03/31 23:59:59"));
  EXPECT_TRUE(why.empty());
}

TEST(FilterOptions, BadValuesSayWhatTheOptionNeeds) {
  struct Case {
    const char* name;
    const char* value;
    const char* why;
  };
  const Case kCases[] = {
      {"--modes", "FM", "unknown mode in --modes: FM"},
      {"--modes", "DMR,,X", "unknown mode in --modes: DMR,,X"},
      {"--from", "2024/01/01", "--from needs a date-time as \"YYYY/MM/DD HH:NN:SS\": 2024/01/01"},
      {"--to", "2024/13/01 00:00:00",
       "--to needs a date-time as \"YYYY/MM/DD HH:NN:SS\": 2024/13/01 00:00:00"},
  };
  for (const Case& c : kCases) {
    FilterOptions f;
    std::string why;
    EXPECT_FALSE(TakeFilterOption(c.name, c.value, f, why)) << c.name << ' ' << c.value;
    EXPECT_EQ(why, c.why);
    EXPECT_FALSE(f.From || f.To);
  }
  // An empty text is a text: the filter is on and admits every log.
  FilterOptions f;
  std::string why;
  ASSERT_TRUE(TakeFilterOption("--freq", "", f, why));
  EXPECT_FALSE(f.Filter.FreqAll);
  EXPECT_EQ(f.Filter.FreqText, "");
}

}  // namespace
}  // namespace mv
