#pragma once
// Everything the timeline strip draws, worked out from the open recording
// and the view, so that the painter only draws what it is given: the bands
// of the strip, the envelope per column, one bar per shown log, the record
// markers, the time ticks, the selection and the playhead. The window's
// strip and the companion's --timeline picture both draw a scene.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "logs/LogInfo.h"
#include "recording/RawInfo.h"
#include "timeline/SampleEnvelope.h"
#include "timeline/TimeTicks.h"
#include "timeline/TimelineView.h"

namespace mv {

// What the strip shows, borrowed from the open recording.
struct TimelineSource {
  const SampleEnvelope* Envelope = nullptr;  // also gives the data start and length
  std::span<const TLogInfo> Logs;
  std::span<const int> Shown;  // indices into Logs of the logs the filters admit
  std::span<const TRawInfo> Records;
  // The samples the recording's header declares, when more than the file
  // holds (a recording cut short): the strip spans them all and marks
  // where the audio ends. 0 for a whole recording.
  int64_t DeclaredSamples = 0;
};

// Rows of the strip, top to bottom: [Top, Bottom).
struct TimelineBand {
  int Top = 0;
  int Bottom = 0;
  int Height() const { return Bottom - Top; }
};
struct TimelineBands {
  TimelineBand Markers;   // ticks for accompanying records
  TimelineBand Bars;      // one bar per shown log
  TimelineBand Envelope;  // the audio level
  TimelineBand Axis;      // tick marks and their labels
};
// The bands for a strip `height` pixels high with labels `labelHeight` high.
TimelineBands LayoutBands(int height, int labelHeight);

struct TimelineBar {
  int X0 = 0;   // first column
  int X1 = 0;   // last column (X1 >= X0)
  int Log = 0;  // index into TimelineSource::Logs
  uint32_t Colour = 0;
};

enum class MarkerKind { Other, Beacon };
struct TimelineMarker {
  int X = 0;
  MarkerKind Kind = MarkerKind::Other;
};

// The audio of one column; Empty where the column lies beyond the samples.
struct EnvelopeColumn {
  int16_t Min = 0;
  int16_t Max = 0;
  bool Empty = true;
};

// Samples [first, end) of the recording that the log spans, from its start
// record to its end record; at least one sample.
void LogSamples(const TLogInfo& log, int64_t dataStart, int64_t& first, int64_t& end);

// The bars of the shown logs that fall in the view, clipped to it, in
// table order (later bars are drawn over earlier ones).
std::vector<TimelineBar> LayoutBars(const TimelineView& view, const TimelineSource& source);

// The log whose bar covers column x (the topmost where bars overlap), or -1.
int HitTestBar(const std::vector<TimelineBar>& bars, int x);

// One marker per column and kind for the accompanying-information records
// in view; beacon messages come after the others so they are drawn on top.
std::vector<TimelineMarker> LayoutMarkers(const TimelineView& view, const TimelineSource& source);

// The envelope of every column of the view.
std::vector<EnvelopeColumn> LayoutEnvelope(const TimelineView& view,
                                           const SampleEnvelope& envelope);

// The sample the playhead stands on for a sound that started at file offset
// `segmentStart` and has played `microseconds`.
int64_t PlayedSample(int64_t segmentStart, int64_t dataStart, int64_t microseconds);

// The whole picture.
struct TimelineScene {
  int Width = 0;
  int Height = 0;
  TimelineBands Bands;
  std::vector<TimeTick> Ticks;
  std::vector<EnvelopeColumn> Envelope;
  std::vector<TimelineBar> Bars;
  std::vector<TimelineMarker> Markers;
  std::vector<TimelineBar> Selected;  // the bars of the selected logs
  std::optional<int> PlayheadX;
  // The first column past the last sample of a recording cut short, when
  // in view: from there on there is no audio.
  std::optional<int> AudioEndX;
  // The play position's column, when in view, and whether the strip has
  // the keyboard (its frame is drawn).
  std::optional<int> PositionX;
  bool Focused = false;
};

// The view that shows the whole recording of `source` over `width` columns.
TimelineView FittedView(const TimelineSource& source, int width);

TimelineScene LayoutScene(const TimelineView& view, const TimelineSource& source, int height,
                          int labelWidth, int labelHeight);

// The bars among `bars` of the logs in `logs`.
std::vector<TimelineBar> SelectedBars(const std::vector<TimelineBar>& bars,
                                      std::span<const int> logs);

}  // namespace mv
