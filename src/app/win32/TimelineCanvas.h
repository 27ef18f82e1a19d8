#pragma once
// The timeline strip under the main grid, painted with GDI from the scene
// the core lays out (timeline/TimelineScene.h), as the Linux strip paints
// it: the level, one bar per shown log in its mode's colour, marks for
// accompanying records, the selected logs and the playhead.
//
// A click on a bar reports its log, a double click too; a double click
// beside the bars shows the whole recording again. Ctrl+wheel zooms around
// the pointer; the wheel or a drag moves a zoomed view.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "timeline/TimelineScene.h"

namespace mv::win {

class TimelineCanvas {
 public:
  static void Register(HINSTANCE instance);
  TimelineCanvas(HWND parent, int id, HFONT labelFont);
  ~TimelineCanvas();
  TimelineCanvas(const TimelineCanvas&) = delete;
  TimelineCanvas& operator=(const TimelineCanvas&) = delete;

  HWND Window() const { return hwnd_; }
  // A newly opened recording, shown whole; the tables stay in place until
  // the next call, `source.Shown` is copied.
  void SetRecording(const TimelineSource& source);
  void SetShownLogs(std::vector<int> shown);
  void SetSelectedLogs(std::vector<int> logs);
  void SetPlayhead(std::optional<int64_t> sample);
  const TimelineView& View() const { return view_; }
  void SetView(const TimelineView& view);
  const TimelineScene& Scene();
  int LogAt(int x);

  std::function<void(int log)> BarClicked;
  std::function<void(int log)> BarDoubleClicked;
  // The tooltip text of a log's bar.
  std::function<std::wstring(int log)> LogText;
  // The log whose bar the pointer rests on, whose text the tooltip shows;
  // -1 for none.
  int TipLog() const { return tipLog_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HDC dc);
  void PointerAt(int x);
  void Invalidate();
  std::optional<int> PlayheadColumn() const;
  int Width() const;

  HWND hwnd_ = nullptr;
  HFONT labelFont_;
  TimelineSource source_;
  std::vector<int> shown_;
  std::vector<int> selected_;
  std::optional<int64_t> playhead_;
  TimelineView view_;
  TimelineScene scene_;
  bool sceneValid_ = false;
  std::optional<int> pressX_;
  int lastDragX_ = 0;
  bool dragging_ = false;
  HWND tips_ = nullptr;
  int tipLog_ = -1;
  std::wstring tipText_;
};

}  // namespace mv::win
