#include "timeline/TimeTicks.h"

#include <algorithm>
#include <cmath>

namespace mv {
namespace {

// Round steps a reader counts in: seconds, minutes, hours.
constexpr int64_t kSteps[] = {1,     2,     5,     10,    15,     30,     60,
                              120,   300,   600,   900,   1800,   3600,   7200,
                              10800, 21600, 43200, 86400, 172800, 432000, 864000};

}  // namespace

std::string ClockLabel(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  std::string out = h < 10 ? "0" + std::to_string(h) : std::to_string(h);
  out += m < 10 ? ":0" : ":";
  out += std::to_string(m);
  out += s < 10 ? ":0" : ":";
  out += std::to_string(s);
  return out;
}

int64_t TickStepSeconds(const TimelineView& view, int labelWidth) {
  if (view.Empty()) return 0;
  const double pxPerSecond = static_cast<double>(kTimelineSampleRate) / view.SamplesPerPixel();
  // Tick positions are rounded to columns: one column spare keeps the
  // rounded distance at least the label width and the gap.
  const double needed = labelWidth + kTickLabelGap + 1;
  for (const int64_t step : kSteps)
    if (static_cast<double>(step) * pxPerSecond >= needed) return step;
  return 0;
}

std::vector<TimeTick> TimeTicks(const TimelineView& view, int labelWidth) {
  std::vector<TimeTick> ticks;
  const int64_t step = TickStepSeconds(view, labelWidth);
  if (step == 0) return ticks;
  const int width = view.Width();
  const double firstSecond = view.First() / kTimelineSampleRate;
  const double lastSecond = (view.First() + view.Span()) / kTimelineSampleRate;
  int keptRight = INT32_MIN;  // right edge of the last label kept
  for (int64_t sec =
           static_cast<int64_t>(std::ceil(firstSecond / static_cast<double>(step))) * step;
       static_cast<double>(sec) <= lastSecond; sec += step) {
    const int x = view.ColumnOf(sec * kTimelineSampleRate);
    if (x < 0 || x >= width) continue;
    TimeTick t;
    t.X = x;
    t.Seconds = sec;
    // Clear of the strip's edges, where its 2-pixel focus frame is drawn
    // (it cut the first digit of "00:00:00").
    t.LabelLeft = std::clamp(x - labelWidth / 2, kTickLabelInset,
                             std::max(kTickLabelInset, width - labelWidth - kTickLabelInset));
    if (labelWidth + 2 * kTickLabelInset <= width &&
        (keptRight == INT32_MIN || t.LabelLeft >= keptRight + kTickLabelGap)) {
      t.Label = ClockLabel(sec);
      keptRight = t.LabelLeft + labelWidth;
    }
    ticks.push_back(std::move(t));
  }
  return ticks;
}

}  // namespace mv
