/*
 * Keeps the timeline strip in step with the session, the log grid and the player. The constructor
 * gives the strip a text callback for its bars, connects strip clicks to the grid's selection and
 * to playing, and starts the 40 ms timer that polls the playhead. RecordingOpened and LogsShown
 * rebuild what the strip shows, then resync its selected bars from the grid. File positions become
 * sample indexes by subtracting the envelope's data start and halving, two bytes a sample.
 */
#include "app/qt/MainTimeline.h"

#include "platform/qt/TextGrid.h"
#include "platform/sound/SoundPlayer.h"
#include "session/RecordingSession.h"
#include "timeline/qt/TimelineStrip.h"

namespace mv {

MainTimeline::MainTimeline(RecordingSession& session, TextGrid& grid, TimelineStrip& strip,
                           SoundPlayer& player, std::function<void()> play, QObject* parent)
    : QObject(parent),
      session_(session),
      grid_(grid),
      strip_(strip),
      player_(player),
      play_(std::move(play)) {
  strip_.SetLogText([this](int log) { return LogText(log); });
  // 25 steps a second moves the playhead smoothly; each step repaints at
  // most two columns.
  PlayheadTimer.setInterval(40);
  Wire();
  PlayheadTimer.start();
}

void MainTimeline::Wire() {
  connect(&strip_, &TimelineStrip::BarClicked, this, &MainTimeline::SelectLog);
  connect(&strip_, &TimelineStrip::BarDoubleClicked, this, &MainTimeline::PlayLog);
  connect(&grid_, &TextGrid::SelectionChanged, this, &MainTimeline::GridSelectionChanged);
  connect(&PlayheadTimer, &QTimer::timeout, this, &MainTimeline::UpdatePlayhead);
}

void MainTimeline::RecordingOpened() {
  const std::vector<int> shown = ShownLogs();
  TimelineSource source;
  source.Envelope = &session_.Envelope();
  source.Logs = {session_.Logs(), static_cast<size_t>(session_.LogCount())};
  source.Shown = shown;
  source.Records = {&session_.RawData(0), static_cast<size_t>(session_.RawCount())};
  // With audio bytes missing, the strip gets the declared length: 1,000 scanned samples and 400
  // missing bytes give 1,200 samples.
  if (session_.MissingAudioBytes() > 0)
    source.DeclaredSamples = session_.Envelope().SampleCount() + session_.MissingAudioBytes() / 2;
  strip_.SetRecording(source);
  GridSelectionChanged();
}

void MainTimeline::LogsShown() {
  strip_.SetShownLogs(ShownLogs());
  GridSelectionChanged();
}

std::vector<int> MainTimeline::ShownLogs() const { return session_.ShownLogs(); }

int MainTimeline::RowOfLog(int log) const { return session_.RowOfLog(log); }

QString MainTimeline::LogText(int log) const {
  const int row = RowOfLog(log);
  // Row 0 means the filters hide the log. Grid rows count from 1 while RowTexts counts from 0,
  // hence row - 1.
  if (row == 0) return {};
  QString text;
  for (const std::string& cell : session_.LogRows().RowTexts(row - 1)) {
    if (cell.empty()) continue;
    if (!text.isEmpty()) text += QStringLiteral("  ");
    text += QString::fromLatin1(cell);
  }
  return text;
}

void MainTimeline::SelectLog(int log) {
  const int row = RowOfLog(log);
  if (row > 0) grid_.SetSelection(row, row);
}

void MainTimeline::PlayLog(int log) {
  const int row = RowOfLog(log);
  if (row == 0) return;
  grid_.SetSelection(row, row);
  play_();
}

void MainTimeline::GridSelectionChanged() {
  std::vector<int> logs;
  // Rows below 1 or past the last shown log add nothing; with no shown logs the loop is empty and
  // the strip gets no selection.
  const int top = std::max(grid_.SelectionTop(), 1);
  const int bottom = std::min(grid_.SelectionBottom(), session_.ShownLogCount());
  for (int row = top; row <= bottom; ++row) logs.push_back(session_.LogAtRow(row));
  // Only a zoomed view moves, and it moves to the first selected log's samples.
  if (!logs.empty() && strip_.View().Zoomed()) {
    int64_t first = 0, end = 0;
    LogSamples(session_.LogInfo(logs.front()), session_.Envelope().DataStart(), first, end);
    strip_.SetView(strip_.View().Showing(first, end));
  }
  strip_.SetSelectedLogs(std::move(logs));
}

void MainTimeline::UpdatePlayhead() {
  const std::optional<SoundProgress> progress = player_.Progress();
  std::optional<int64_t> sample;
  const int64_t dataStart = session_.Envelope().DataStart();
  // The window's own image comes first, as a file position. Other sounds are matched by image
  // pointer: the whole WAV counts from the data start, the part WAV from its own start. Any other
  // image leaves the sample empty.
  const std::optional<int64_t> mine = playingAt_ ? playingAt_() : std::nullopt;
  if (mine) {
    sample = (*mine - dataStart) / 2;
  } else if (progress && progress->Image) {
    if (progress->Image == session_.WavStream().data())
      sample = PlayedSample(dataStart, dataStart, progress->PlayedMicroseconds);
    else if (progress->Image == session_.PartWavStream().data())
      sample = PlayedSample(session_.PartWavStart(), dataStart, progress->PlayedMicroseconds);
  }
  strip_.SetPlayhead(sample);
}

}  // namespace mv

namespace mv {

void MainTimeline::ShowPosition(std::optional<int64_t> filePos) {
  if (!filePos) {
    strip_.SetPosition(std::nullopt);
    return;
  }
  // A data start of 44 and a file position of 1044 give sample 500.
  const int64_t sample = (*filePos - session_.Envelope().DataStart()) / 2;
  strip_.SetPosition(sample);
  // A zoomed view scrolls so that the single sample lies in it.
  if (strip_.View().Zoomed()) strip_.SetView(strip_.View().Showing(sample, sample + 1));
}

}  // namespace mv
