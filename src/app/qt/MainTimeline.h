#pragma once
// Keeps the main window's timeline strip in step with the open recording:
// the logs the filters show, the grid's selection, the playhead of any
// sound (a log, the whole recording, a stretch from the record window);
// and turns clicks on the strip into the grid's selection and playing.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mv {

class RecordingSession;
class SoundPlayer;
class TextGrid;
class TimelineStrip;

class MainTimeline : public QObject {
  Q_OBJECT
 public:
  // `play` plays the logs selected in the grid, as PLAY does.
  MainTimeline(RecordingSession& session, TextGrid& grid, TimelineStrip& strip, SoundPlayer& player,
               std::function<void()> play, QObject* parent = nullptr);

  // After the open action: the new recording, shown whole.
  void RecordingOpened();
  // After every refresh of the grid: the bars of the logs it shows.
  void LogsShown();
  // Moves the playhead to where the sound has got; the timer calls it.
  void UpdatePlayhead();

  void SelectLog(int log);
  void PlayLog(int log);
  void GridSelectionChanged();

  // Where the window's own sound plays now (a file position), when it
  // plays an image of its own (faster than recorded).
  void SetPlayingAt(std::function<std::optional<int64_t>()> playingAt) {
    playingAt_ = std::move(playingAt);
  }
  // Shows the play position (a file position) and brings it into view.
  void ShowPosition(std::optional<int64_t> filePos);

  QTimer PlayheadTimer;  // 40 ms, runs for the window's life

 private:
  void Wire();
  std::vector<int> ShownLogs() const;
  // The grid row that shows `log`, or 0.
  int RowOfLog(int log) const;
  QString LogText(int log) const;

  RecordingSession& session_;
  TextGrid& grid_;
  TimelineStrip& strip_;
  SoundPlayer& player_;
  std::function<void()> play_;
  std::function<std::optional<int64_t>()> playingAt_;
};

}  // namespace mv
