#pragma once
// The time axis under the strip: tick marks at a round step of time since
// the recording's start, labelled hh:mm:ss. The step is the shortest of the
// round steps whose ticks lie at least a label's width apart, so labels
// never overlap; a label that would cross an edge of the strip is moved
// inside it, and dropped if that brings it onto its neighbour.
#include <cstdint>
#include <string>
#include <vector>

#include "timeline/TimelineView.h"

namespace mv {

struct TimeTick {
  int X = 0;            // column of the tick mark
  int64_t Seconds = 0;  // time since the recording's start
  std::string Label;    // hh:mm:ss, empty when the label was dropped
  int LabelLeft = 0;    // left edge of the label's box, kTickLabelInset in at least
};

// Pixels kept free between two labels, and between a label and the
// strip's left or right edge.
constexpr int kTickLabelGap = 8;
constexpr int kTickLabelInset = 3;

// Ticks for `view`, labels `labelWidth` columns wide (as wide as
// "00:00:00" in the font that draws them).
std::vector<TimeTick> TimeTicks(const TimelineView& view, int labelWidth);

// The tick step, in seconds, that TimeTicks uses.
int64_t TickStepSeconds(const TimelineView& view, int labelWidth);

// hh:mm:ss, hours from two digits up.
std::string ClockLabel(int64_t seconds);

}  // namespace mv
