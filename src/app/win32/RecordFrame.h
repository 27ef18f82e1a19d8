#pragma once
// The record window, "List of embedded information": every record of the
// open recording, one row each, with its save and play buttons. It belongs
// to the main window (no taskbar entry of its own, closed with it).
//
// Keys: Ctrl+S saves the list, Space (or Enter) in the list plays the
// selection, Enter on a beacon record opens its panel, Esc stops the
// selection's sound or, with none playing, closes the window. A .wav file
// dropped on it is handed to the main window.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "app/win32/ListGrid.h"
#include "application/SelectionSound.h"
#include "platform/UiServices.h"

namespace mv {
class RecordingFileActions;
class RecordingSession;
}  // namespace mv

namespace mv::win {

class BeaconFrame;

constexpr int kRawClientWidth = 791;
constexpr int kRawClientHeight = 594;
constexpr int kRawMinClientWidth = 770;
constexpr int kRawMinClientHeight = 49 + 120;

enum RecordControlId : int {
  kIdWavSize = 100,
  kIdSavePositions,
  kIdSaveList,
  kIdRawCount,
  kIdPlaySelection,
  kIdPlayStatus,  // how long the selection that plays is
  kIdRecordGrid,
  kKeySaveList = 300,
  kKeyRecordEscape,
};

class RecordFrame {
 public:
  static void Register(HINSTANCE instance);
  RecordFrame(RecordingSession& session, UiServices& services, RecordingFileActions& files,
              HWND owner);
  ~RecordFrame();
  RecordFrame(const RecordFrame&) = delete;
  RecordFrame& operator=(const RecordFrame&) = delete;

  HWND Window() const { return hwnd_; }
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  ListGrid& Grid() { return grid_; }
  int Dpi() const { return dpi_; }

  void Show();
  void Hide() { ShowWindow(hwnd_, SW_HIDE); }
  // Shows what the session holds (the labels).
  void ShowSessionTexts();
  // With no recording open there is nothing to save or play.
  void SetRecordingOpen(bool open);

  void OnSaveList();
  void OnSavePositions();
  void OnPlaySelection();
  // A double click or Enter on a beacon record's row shows its panel.
  void OnRecordActivated();
  void StopSound();
  void EscapePressed();
  bool SoundPlaying() const { return selection_.Playing(); }
  // The beacon panel, once a beacon row has been opened (else null).
  BeaconFrame* Beacon() const { return beacon_.get(); }

  // The window's keys and dialog keys; true when used.
  bool PreTranslate(MSG& msg);

  // A .wav file was dropped on the window.
  std::function<void(const std::wstring& path)> RecordingDropped;
  // Stops the main window's sound before this one plays.
  std::function<void()> StopOthers;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  void Layout();
  void OnCommand(int id, int code);
  void OnGridNotify(NMHDR& header, LRESULT& result);

  RecordingSession& session_;
  UiServices& services_;
  RecordingFileActions& files_;
  SelectionSound selection_;
  HWND owner_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HACCEL accel_ = nullptr;
  ListGrid grid_;
  std::unique_ptr<BeaconFrame> beacon_;
  // The selection's sound plays until this timer ends: Esc stops it first.
  static constexpr UINT_PTR kSoundTimerId = 1;
};

}  // namespace mv::win
