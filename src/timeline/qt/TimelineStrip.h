#pragma once
// The timeline strip of the main window: the open recording over a time
// axis, with its level, one bar per shown log in its mode's colour, marks
// for accompanying records, the selected logs and a playhead. What it draws
// is laid out by the core (timeline/TimelineScene.h) and kept until the
// recording, the shown logs, the view or the size change; the selection
// and the playhead are drawn over it.
//
// A click on a bar reports its log, a double click too; a click beside the
// bars reports its sample (the play position), a double click on a beacon's
// tick that record, a double click elsewhere shows the whole recording
// again. Ctrl+wheel zooms around the pointer; the wheel, a drag or the
// scroll bar under a zoomed view moves it.
//
// Keys (a click or the window's key gives the strip the keyboard): + and -
// zoom around the play position or the middle, 0 fits the whole recording,
// Home and End show its start and end; other keys are reported
// (StripKey) for the window to act on.
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "timeline/TimelineScene.h"
#include "timeline/TimelineView.h"

class QScrollBar;

namespace mv {

class TimelineStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TimelineStrip(QWidget* parent = nullptr);

  // A newly opened recording, shown whole. The tables must stay in place
  // until the next call; `shown` is copied.
  void SetRecording(const TimelineSource& source);
  // The logs the filters now admit.
  void SetShownLogs(std::vector<int> shown);
  void SetSelectedLogs(std::vector<int> logs);
  // The sample under the playhead, or nothing when no sound plays.
  void SetPlayhead(std::optional<int64_t> sample);
  // The play position, drawn as a dashed line; nothing hides it.
  void SetPosition(std::optional<int64_t> sample);
  std::optional<int64_t> Position() const { return position_; }
  // The record whose beacon tick lies at column x (within two columns),
  // or -1.
  int BeaconAt(int x) const;
  QScrollBar* ScrollBar() const { return scrollBar_; }
  // The tooltip text of a log's bar.
  void SetLogText(std::function<QString(int log)> text) { logText_ = std::move(text); }

  const TimelineView& View() const { return view_; }
  void SetView(const TimelineView& view);
  // The scene as last laid out (laid out now if it is out of date).
  const TimelineScene& Scene();
  std::optional<int64_t> Playhead() const { return playhead_; }
  // The log whose bar covers column x, or -1.
  int LogAt(int x);

 signals:
  void BarClicked(int log);
  void BarDoubleClicked(int log);
  // A click beside the bars, on sample `sample`.
  void PositionClicked(int64_t sample);
  // A double click on the tick of beacon record `record`.
  void BeaconDoubleClicked(int record);
  // A key the strip does not act on itself.
  void StripKey(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Invalidate();
  std::optional<int> PlayheadColumn() const;
  void UpdateScrollBar();

  QFont labelFont_;
  TimelineSource source_;
  std::vector<int> shown_;
  std::vector<int> selected_;
  std::optional<int64_t> playhead_;
  std::optional<int64_t> position_;
  QScrollBar* scrollBar_ = nullptr;
  std::function<QString(int)> logText_;
  TimelineView view_;
  TimelineScene scene_;
  bool sceneValid_ = false;
  // Drag state: where the button went down, and whether it has moved
  // far enough to be a drag rather than a click.
  std::optional<double> pressX_;
  double lastDragX_ = 0;
  bool dragging_ = false;
};

}  // namespace mv
