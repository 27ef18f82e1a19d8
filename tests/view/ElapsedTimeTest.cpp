#include <gtest/gtest.h>

#include "view/ElapsedTime.h"

using namespace mv;

TEST(PositionByte2Time, RoundsToTheMillisecondHalfUp) {
  const struct {
    int64_t pos;
    const char* text;
  } cases[] = {
      {0, "00:00:00.000"},
      {38, "00:00:00.000"},
      {39, "00:00:00.001"},
      {44, "00:00:00.001"},
      {76799, "00:00:01.000"},
      {76800, "00:00:01.000"},
      {100000, "00:00:01.302"},
      {4607999, "00:01:00.000"},  // 59.99999 s carries into the minute
      {276000000, "00:59:53.750"},
      {276480000, "01:00:00.000"},
      {27648000000, "100:00:00.000"},  // hours take all their digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(PositionByte2Time(c.pos), c.text);
  }
}
