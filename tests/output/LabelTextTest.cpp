#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/LabelText.h"

using namespace mv;

TEST(AudioLabelText, SecondsFromTheFirstSampleThenTheText) {
  const struct {
    const char* name;
    std::vector<AudioLabel> labels;
    const char* text;
  } cases[] = {
      {"none", {}, ""},
      {"one second in, three long",
       {{44 + 76800, 44 + 4 * 76800, "2019/01/02 03:04:06 0145.00000 NFM Rec Start"}},
       "1.000000\t4.000000\t2019/01/02 03:04:06 0145.00000 NFM Rec Start\n"},
      {"microseconds rounded", {{44 + 1, 44 + 77, "x"}}, "0.000013\t0.001003\tx\n"},
      {"before the samples counts as 0", {{10, 44, "y"}}, "0.000000\t0.000000\ty\n"},
      {"an end before the start ends at the start",
       {{44 + 76800, 44, "z"}},
       "1.000000\t1.000000\tz\n"},
      {"tabs and line breaks become spaces",
       {{44, 44, "a\tb\r\nc"}},
       "0.000000\t0.000000\ta b  c\n"},
      {"the blanks a VARIOUS text ends in are dropped",
       {{44, 44, "0145.00000 DMR Rec StartColorCode:08 "}},
       "0.000000\t0.000000\t0145.00000 DMR Rec StartColorCode:08\n"},
      {"a NUL and other control characters become spaces",
       {{44, 44,
         std::string("a\0b\x07"
                     "c\x7F",
                     6)}},
       "0.000000\t0.000000\ta b c\n"},
      {"Latin-1 becomes UTF-8", {{44, 44, "\xB5s"}}, "0.000000\t0.000000\t\xC2\xB5s\n"},
      {"an hour",
       {{44 + int64_t{3600} * 76800, 44 + int64_t{3601} * 76800, "h"}},
       "3600.000000\t3601.000000\th\n"},
      {"two in order",
       {{44, 76844, "a"}, {153644, 230444, "b"}},
       "0.000000\t1.000000\ta\n2.000000\t3.000000\tb\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(AudioLabelText(c.labels, 44), c.text) << c.name;
}
