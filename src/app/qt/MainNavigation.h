#pragma once
// Moving through the open recording by keyboard and by the timeline's
// ticks: the next or previous beacon message or shown log from the play
// position, jumps of a few seconds, and the beacon panel from a tick. The
// play position follows (MainPlayback); the record window selects the
// beacon record gone to.
#include <QObject>
#include <functional>

namespace mv {

class MainPlayback;
class RecordWindow;
class RecordingSession;
class TextGrid;

class MainNavigation : public QObject {
  Q_OBJECT
 public:
  // `play` plays the selected logs (Enter); `space` does what Space does
  // in the grid.
  MainNavigation(RecordingSession& session, TextGrid& grid, RecordWindow& records,
                 MainPlayback& sound, std::function<void()> play, std::function<void()> space,
                 QObject* parent = nullptr);

  // The keys the timeline strip leaves to the window: Space, Enter,
  // Left/Right (5 s), N and B (next log, next beacon; Shift: previous).
  void OnStripKey(int key, Qt::KeyboardModifiers modifiers);
  // The next (dir 1) or previous (-1) beacon record from the play
  // position (or the sound, or the pause): the position goes there and the
  // record window selects it; false when there is none.
  bool GoToBeacon(int dir);
  // The next or previous shown log: selected, the position at its start.
  void GoToLog(int dir);
  // A double click on a beacon's tick: its panel, as from the record
  // window.
  void OpenBeacon(int record);

  static constexpr double kJumpSeconds = 5;

 private:
  RecordingSession& session_;
  TextGrid& grid_;
  RecordWindow& records_;
  MainPlayback& sound_;
  std::function<void()> play_;
  std::function<void()> space_;
};

}  // namespace mv
