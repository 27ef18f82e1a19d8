#include "timeline/TimelineScene.h"

#include <algorithm>

#include "timeline/TimelineColours.h"

namespace mv {
namespace {

constexpr int kMarkerBand = 7;
constexpr int kBarBand = 12;
constexpr int kBandGap = 1;
constexpr int kTickLength = 4;

int64_t SampleOf(int64_t bytePos, int64_t dataStart) {
  // Floor division: a position before the data gives a negative index.
  const int64_t d = bytePos - dataStart;
  return d >= 0 ? d / 2 : -((1 - d) / 2);
}

}  // namespace

TimelineBands LayoutBands(int height, int labelHeight) {
  TimelineBands b;
  b.Markers = {0, kMarkerBand};
  b.Bars = {kMarkerBand + kBandGap, kMarkerBand + kBandGap + kBarBand};
  const int axisTop = std::max(b.Bars.Bottom + kBandGap, height - kTickLength - labelHeight);
  b.Axis = {axisTop, std::max(axisTop, height)};
  b.Envelope = {b.Bars.Bottom + kBandGap, axisTop};
  return b;
}

void LogSamples(const TLogInfo& log, int64_t dataStart, int64_t& first, int64_t& end) {
  first = SampleOf(log.StartPos, dataStart);
  end = std::max(SampleOf(log.EndPos, dataStart), first + 1);
}

std::vector<TimelineBar> LayoutBars(const TimelineView& view, const TimelineSource& source) {
  std::vector<TimelineBar> bars;
  if (view.Empty() || !source.Envelope) return bars;
  const int64_t dataStart = source.Envelope->DataStart();
  const int last = view.Width() - 1;
  bars.reserve(source.Shown.size());
  for (const int i : source.Shown) {
    if (i < 0 || static_cast<size_t>(i) >= source.Logs.size()) continue;
    const TLogInfo& log = source.Logs[static_cast<size_t>(i)];
    int64_t first = 0, end = 0;
    LogSamples(log, dataStart, first, end);
    const int x0 = view.ColumnOf(first), x1 = view.ColumnOf(end - 1);
    if (x1 < 0 || x0 > last) continue;
    bars.push_back({std::max(x0, 0), std::min(x1, last), i, RxModeColour(log.RxMode)});
  }
  return bars;
}

int HitTestBar(const std::vector<TimelineBar>& bars, int x) {
  for (auto it = bars.rbegin(); it != bars.rend(); ++it)
    if (x >= it->X0 && x <= it->X1) return it->Log;
  return -1;
}

std::vector<TimelineMarker> LayoutMarkers(const TimelineView& view, const TimelineSource& source) {
  std::vector<TimelineMarker> markers;
  if (view.Empty() || !source.Envelope) return markers;
  const int64_t dataStart = source.Envelope->DataStart();
  const int width = view.Width();
  // One flag per column and kind: thousands of records fall on a few
  // hundred columns of a whole-hour strip.
  std::vector<uint8_t> seen(static_cast<size_t>(width), 0);
  for (const TRawInfo& r : source.Records) {
    if (r.DataType < kHuzuiTypeFirst || r.DataType > kHuzuiTypeLast) continue;
    const int x = view.ColumnOf(SampleOf(r.Position, dataStart));
    if (x < 0 || x >= width) continue;
    seen[static_cast<size_t>(x)] |= r.DataType == kHuzuiTypeD4 ? 2 : 1;
  }
  for (const uint8_t kind : {uint8_t{1}, uint8_t{2}})
    for (int x = 0; x < width; ++x)
      if (seen[static_cast<size_t>(x)] & kind)
        markers.push_back({x, kind == 2 ? MarkerKind::Beacon : MarkerKind::Other});
  return markers;
}

std::vector<EnvelopeColumn> LayoutEnvelope(const TimelineView& view,
                                           const SampleEnvelope& envelope) {
  std::vector<EnvelopeColumn> columns(static_cast<size_t>(std::max(view.Width(), 0)));
  for (int x = 0; x < view.Width(); ++x) {
    const auto first = static_cast<int64_t>(view.SampleAt(x));
    const auto end = std::max(static_cast<int64_t>(view.SampleAt(x + 1)), first + 1);
    SampleRange r;
    if (envelope.RangeOf(first, end, r)) columns[static_cast<size_t>(x)] = {r.Min, r.Max, false};
  }
  return columns;
}

int64_t PlayedSample(int64_t segmentStart, int64_t dataStart, int64_t microseconds) {
  return SampleOf(segmentStart, dataStart) + microseconds * kTimelineSampleRate / 1000000;
}

TimelineView FittedView(const TimelineSource& source, int width) {
  const int64_t held = source.Envelope ? source.Envelope->SampleCount() : 0;
  return TimelineView(std::max(held, source.DeclaredSamples), width);
}

TimelineScene LayoutScene(const TimelineView& view, const TimelineSource& source, int height,
                          int labelWidth, int labelHeight) {
  TimelineScene s;
  s.Width = view.Width();
  s.Height = height;
  s.Bands = LayoutBands(height, labelHeight);
  s.Ticks = TimeTicks(view, labelWidth);
  if (source.Envelope) s.Envelope = LayoutEnvelope(view, *source.Envelope);
  s.Bars = LayoutBars(view, source);
  s.Markers = LayoutMarkers(view, source);
  if (source.Envelope && source.DeclaredSamples > source.Envelope->SampleCount() && !view.Empty()) {
    const int x = view.ColumnOf(source.Envelope->SampleCount());
    if (x < view.Width()) s.AudioEndX = std::max(x, 0);
  }
  return s;
}

std::vector<TimelineBar> SelectedBars(const std::vector<TimelineBar>& bars,
                                      std::span<const int> logs) {
  std::vector<int> sorted(logs.begin(), logs.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<TimelineBar> out;
  for (const TimelineBar& b : bars)
    if (std::binary_search(sorted.begin(), sorted.end(), b.Log)) out.push_back(b);
  return out;
}

}  // namespace mv
