#include "timeline/TimeTicks.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {
constexpr int64_t kRate = kTimelineSampleRate;
}

TEST(TimeTicks, ClockLabels) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"},    {59, "00:00:59"},    {61, "00:01:01"},
      {3600, "01:00:00"}, {86399, "23:59:59"}, {25 * 3600 + 61, "25:01:01"},
      {-5, "00:00:00"}};
  for (const auto& [seconds, label] : cases) EXPECT_EQ(ClockLabel(seconds), label) << seconds;
}

// Every recording length on every strip width: labels apart by at least
// the gap, inside the strip, each naming its tick's time; ticks in order
// at their time's column.
TEST(TimeTicks, LabelsNeverOverlap) {
  const int64_t durations[] = {1, 2, 59, 61, 600, 3599, 3600, 5 * 3600, 24 * 3600};
  const int widths[] = {40, 50, 57, 120, 333, 600, 1200, 1920, 4000};
  for (const int labelWidth : {44, 52, 60}) {
    for (const int64_t seconds : durations) {
      for (const int width : widths) {
        const TimelineView view(seconds * kRate, width);
        const std::vector<TimeTick> ticks = TimeTicks(view, labelWidth);
        SCOPED_TRACE(::testing::Message()
                     << seconds << " s over " << width << " px, labels " << labelWidth << " px");
        int labels = 0;
        int lastRight = -kTickLabelGap;
        int lastX = -1;
        for (const TimeTick& t : ticks) {
          EXPECT_GT(t.X, lastX);
          lastX = t.X;
          EXPECT_EQ(t.X, view.ColumnOf(t.Seconds * kRate));
          if (t.Label.empty()) continue;
          ++labels;
          EXPECT_EQ(t.Label, ClockLabel(t.Seconds));
          // Clear of the focus frame at either edge ("00:00:00" lost its
          // first digit under it).
          EXPECT_GE(t.LabelLeft, kTickLabelInset);
          EXPECT_LE(t.LabelLeft + labelWidth, width - kTickLabelInset);
          EXPECT_GE(t.LabelLeft, lastRight + kTickLabelGap);
          lastRight = t.LabelLeft + labelWidth;
        }
        // The start always gets its label when one fits at all, clear of
        // both edges.
        if (width >= labelWidth + 2 * kTickLabelInset) {
          ASSERT_FALSE(ticks.empty());
          EXPECT_EQ(ticks.front().Label, "00:00:00");
        } else {
          EXPECT_EQ(labels, 0);
        }
      }
    }
  }
}

TEST(TimeTicks, StepIsTheShortestRoundStepThatFits) {
  struct Case {
    int64_t seconds;
    int width;
    int64_t step;
  };
  // 60 min over 1200 px is 3 s a column: 57 columns need 171 s, so 5 min.
  const Case cases[] = {{3600, 1200, 300}, {3600, 4000, 60}, {60, 1200, 5},
                        {10, 1200, 1},     {3600, 50, 7200}, {600, 300, 120}};
  for (const Case& c : cases)
    EXPECT_EQ(TickStepSeconds(TimelineView(c.seconds * kRate, c.width), 48), c.step)
        << c.seconds << " s over " << c.width;
  const std::vector<TimeTick> ticks = TimeTicks(TimelineView(3600 * kRate, 1200), 48);
  ASSERT_EQ(ticks.size(), 12u);  // the end's tick would stand just past the last column
  EXPECT_EQ(ticks[1].Label, "00:05:00");
  EXPECT_EQ(ticks[1].X, 100);
  EXPECT_EQ(ticks.back().Label, "00:55:00");
  EXPECT_EQ(ticks.back().X, 1100);
}
