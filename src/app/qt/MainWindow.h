#pragma once
// The main window "QUORVEL MOLTRAVESCO": the log grid and its filters, the
// open, export, copy and rename actions, and playback. It owns the session
// of the open recording and the record window, and wires the controls to
// the work done in the session and the subsystem folders.
//
// A recording opens from OPEN FILE, from a .wav file dropped on either
// window, or from OpenFile() (the program's command line). Closing this
// window closes the record window and ends the program.
#include <QWidget>

#include "app/qt/MainControls.h"
#include "app/qt/MainShortcuts.h"
#include "application/RecordingFileActions.h"
#include "platform/UiServices.h"
#include "platform/qt/BusyCursor.h"
#include "session/RecordingSession.h"

class QCheckBox;

namespace mv {

class FilterControls;
class MainTimeline;
class LibraryWindow;
class MainNavigation;
class MainPlayback;
class Playback;
class RecordWindow;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(UiServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  RecordingSession& Session() { return session_; }
  const MainControls& Controls() const { return c_; }
  const MainShortcuts& Keys() const { return keys_; }
  RecordWindow& Records() { return *recordWindow_; }
  RecordingFileActions& Files() { return files_; }
  Playback& Play() { return *playback_; }
  MainTimeline& Timeline() { return *timeline_; }
  MainPlayback& Sound() { return *sound_; }
  MainNavigation& Navigation() { return *nav_; }

  DialogFolders Folders() const;
  void SetFolders(const DialogFolders& folders);
  // How long an open may run before the wait cursor shows.
  void SetBusyCursorDelay(int ms) { busyDelayMs_ = ms; }

  // The open action with `path` chosen: what OPEN FILE does after its
  // dialog, and what a dropped file or the command line does.
  // false when the file could not be read (the message is shown).
  bool OpenFile(const QString& path);
  // The same with the path's bytes as the file system gave them (the
  // library's paths): a name that is not in the system's encoding still
  // names its file.
  // `whole` reads it whole whatever READ WHOLE says (the library's logs
  // are counted in recordings read whole).
  bool OpenFilePath(const std::string& path, bool whole = false);
  // READ WHOLE: whether recordings open past the record and log tables'
  // limits. Remembered between runs.
  bool ReadWhole() const;
  void SetReadWhole(bool whole);

  // What the controls and keys do.
  void OnOpen();
  void OnClose();
  void OnShowRecords();
  void OnPlayWholeRecording();
  void OnPlayStop();
  void OnLogActivated();
  void OnLogGridKey(int key);
  void OnExport();
  void OnSaveAs();
  void OnRename();
  // SAVE AUDIO: the selected logs' sound; LABELS: the shown logs' labels.
  void OnSaveAudio();
  void OnSaveLabels();
  void OnAllModesOn();
  void OnAllModesOff();
  void OnEditNameKey();
  void OnFindFreqKey();
  // Esc: stops any sound; in a filter box it also hands the keyboard back
  // to the grid, as Ctrl+G does from anywhere.
  void OnEscape();
  void OnGridKey();
  // Ctrl+T: the keyboard to the timeline strip.
  void OnTimelineKey();

  void PlayStart();
  void PlayStop();
  // While a sound plays: the whole recording's bytes brought ahead of it.
  void OnSoundTick();
  // Stops whatever sound plays, the record window's included.
  void StopAllSound();

  // The library window (Ctrl+L, LIBRARY), made when first shown; its index
  // and folder list live in the user's data folder.
  void OnShowLibrary();
  LibraryWindow& Library();
  // Selects the grid row of log `logIndex` (its place in the log table),
  // switching the filters off when they hide it; false when there is none.
  bool ShowLog(int logIndex);
  // The filter refresh.
  void RefreshShownLogs();

 signals:
  // The window is about to close; both windows are still as the user left
  // them.
  void Closing();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void WireControls();
  void ApplyLogGridSizes();
  void StretchVariousColumn();
  void ReadFilterControls();
  void ShowSessionTexts();
  void ShowSoundError();
  void UpdateActions();
  // What the last action wrote, on the status line.
  void ShowStatus();
  void ShowLibraryPlaying();
  int SelectedLog() const;
  void ShowLogRecords();
  void SelectLog(int log);
  void BeginGridUpdates();
  void EndGridUpdates();

  UiServices services_;
  RecordingSession session_;
  RecordingFileActions files_;
  MainControls c_;
  MainShortcuts keys_;
  bool recordingOpen_ = false;  // the last file opened was taken as a recording
  int busyDelayMs_ = BusyCursor::kDefaultDelayMs;
  RecordWindow* recordWindow_ = nullptr;  // a child window, deleted before the session
  Playback* playback_ = nullptr;
  MainPlayback* sound_ = nullptr;
  MainNavigation* nav_ = nullptr;
  MainTimeline* timeline_ = nullptr;
  FilterControls* filters_ = nullptr;
  QPushButton* libraryButton_ = nullptr;
  QCheckBox* readWholeBox_ = nullptr;
  std::unique_ptr<LibraryWindow> library_;
};

}  // namespace mv
