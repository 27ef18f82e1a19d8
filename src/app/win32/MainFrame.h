#pragma once
// The main window "QUORVEL MOLTRAVESCO" on the plain Win32 API: the log
// grid as a virtual list view over the session's shown-log rows, its
// filters, the open, export, copy and rename actions, playback and the
// timeline strip. It owns the session of the open recording and the record
// window; the controls, captions, places, keys and messages are the Linux
// program's.
//
// A recording opens from OPEN FILE, from a .wav file dropped on either
// window, or from OpenFile() (the command line). Closing the window closes
// the record window and, when it is the program's, ends the message loop.
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/ListGrid.h"
#include "application/RecordingFileActions.h"
#include "platform/UiServices.h"
#include "session/RecordingSession.h"

namespace mv::win {

class RecordFrame;
class TimelineCanvas;
class WinPlayback;

// Commands of the keys that have no button of their own.
enum MainKeyCommand : int {
  kKeyOpen = 300,
  kKeyExport,
  kKeySaveAs,
  kKeyEditName,
  kKeyFindFreq,
  kKeyRecords,
  kKeyQuit,
  kKeyCloseWindow,
  kKeyStop,
  kKeyReadWhole,
  kKeySaveAudio,
  kKeyLabels,
};

class MainFrame {
 public:
  // Registers the window classes of the program's windows.
  static void Register(HINSTANCE instance);
  // Creates the window (hidden; Show() shows it). `quitOnClose`: closing it
  // ends the message loop (the program; tests keep theirs).
  MainFrame(UiServices services, bool quitOnClose);
  ~MainFrame();
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  HWND Window() const { return hwnd_; }
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  RecordingSession& Session() { return session_; }
  ListGrid& Grid() { return grid_; }
  RecordFrame& Records() { return *records_; }
  RecordingFileActions& Files() { return files_; }
  TimelineCanvas& Timeline() { return *timeline_; }
  WinPlayback& Playback() { return *playback_; }
  HACCEL Accelerators() const { return accel_; }
  int Dpi() const { return dpi_; }

  DialogFolders Folders() const;
  void SetFolders(const DialogFolders& folders);
  // READ WHOLE: the next recording opened is read past the tables' limits.
  bool ReadWhole() const;
  void SetReadWhole(bool on);

  void Show(int how);
  // The open action with `path` chosen; false when the file could not be
  // read (the message is shown).
  bool OpenFile(const std::wstring& path);
  // Every message of the program's windows passes here first: the keys of
  // the active window, then the dialog keys (Tab, Enter, Esc). True when
  // it was used.
  bool PreTranslate(MSG& msg);

  // What the controls and keys do.
  void OnCommand(int id, int code);
  void OnOpen();
  void OnClose();
  void OnShowRecords();
  void OnPlayWholeRecording();
  void OnPlayStop();
  void OnExport();
  void OnSaveAs();
  void OnRename();
  // SAVE AUDIO: the selected logs' sound; LABELS: the shown logs' labels.
  void OnSaveAudio();
  void OnSaveLabels();
  void OnAllModes(bool on);
  void OnEditNameKey();
  void OnFindFreqKey();
  void PlayStart();
  void ShowSoundError();
  void StopAllSound();
  void RefreshShownLogs();

  // The window is about to close; both windows are still as the user left
  // them.
  std::function<void()> Closing;

 private:
  class OpenUi;
  // 25 steps a second moves the playhead smoothly.
  static constexpr UINT_PTR kPlayheadTimerId = 3;
  // A file dropped on either window is opened once the drop has ended.
  static constexpr UINT kOpenDroppedMessage = WM_APP + 1;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  // The callbacks of the strip, the play state and the record window.
  void WireCallbacks();
  void WireTooltips();
  void Layout();
  void OnGridNotify(NMHDR& header, LRESULT& result);
  void OnEnter();
  void OnDropFiles(HDROP drop);
  void ApplyLogGridSizes();
  void ReadFilterControls();
  void ShowSessionTexts();
  void UpdateActions();
  // What the last action wrote, on the status line.
  void ShowStatus();
  void GridSelectionChanged();
  void UpdatePlayhead();
  int SelectedLog() const;
  // The text of a log's bar on the timeline: its row in the grid.
  std::wstring LogText(int log) const;
  void SelectLog(int log);
  void ApplyFonts();
  void SetChecked(int id, bool on);
  bool Checked(int id) const;
  void ClickIfEnabled(int id);

  UiServices services_;
  bool quitOnClose_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT timelineFont_ = nullptr;
  HACCEL accel_ = nullptr;
  HWND tips_ = nullptr;
  std::vector<HBRUSH> swatchBrushes_;
  RecordingSession session_;
  RecordingFileActions files_{session_, services_.dialogs, services_.messages};
  ListGrid grid_{session_.LogRows(), false};
  std::unique_ptr<WinPlayback> playback_;
  std::unique_ptr<RecordFrame> records_;
  std::unique_ptr<TimelineCanvas> timeline_;
  bool recordingOpen_ = false;
  bool refreshing_ = false;  // the filters are being set by the program
};

}  // namespace mv::win
