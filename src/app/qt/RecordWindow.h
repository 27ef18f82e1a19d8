#pragma once
// The record window, "List of embedded information": every record of the
// open recording, one row each, with its save and play buttons. It belongs
// to the main window (no taskbar entry of its own, closed with it).
//
// Keys: Ctrl+S saves the list, Space (or Enter) in the list plays the
// selection, Esc stops the selection's sound or, with none playing, closes
// the window. A .wav file dropped on it is handed to the main window.
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "application/SelectionSound.h"

class QLabel;
class QPushButton;
class QShortcut;

namespace mv {

class BeaconPanel;
class RecordFinder;
class RecordingSession;
class TextGrid;
class RecordingFileActions;
struct UiServices;

constexpr int kRawClientWidth = 791;
constexpr int kRawClientHeight = 594;
// Every panel control shows, and the list keeps a few rows.
constexpr int kRawMinClientWidth = 770;
constexpr int kRawMinClientHeight = 49 + 120;

class RecordWindow : public QWidget {
  Q_OBJECT
 public:
  RecordWindow(RecordingSession& session, UiServices& services, RecordingFileActions& files,
               QWidget* parent = nullptr);

  QWidget* TopPanel = nullptr;
  QLabel* WavSizeLabel = nullptr;
  QPushButton* SaveButton = nullptr;
  QLabel* RawCountLabel = nullptr;
  QPushButton* PlaySelectionButton = nullptr;
  TextGrid* RecordGrid = nullptr;
  QPushButton* SavePositionsButton = nullptr;
  // What "Play the selection" played last, and how long it is: the
  // button's caption stays as it is.
  QLabel* PlayStatusLabel = nullptr;

  // Row height and column widths measured in the grid's font.
  void ApplyGridSizes();
  // Shows what the session holds (labels; the grid after a bulk update).
  void ShowSessionTexts();
  // With no recording open there is nothing to save or play.
  void SetRecordingOpen(bool open);
  // A new recording is shown: its first row selected and in view, nothing
  // of the previous one's sound said.
  void RecordingOpened();
  // Selects the first record at or after file position `position` and
  // brings it into view (the main window's selected log follows).
  void ShowRecordAt(int64_t position);
  // Ctrl+F: the find bar under the list.
  RecordFinder& Finder() { return *finder_; }

  void OnSaveList();
  void OnPlaySelection();
  // "Save positions": the beacon messages' positions as a map file.
  void OnSavePositions();
  // A double click or Enter on a beacon record's row shows every field of
  // its message; other rows open nothing.
  void OnRecordActivated();
  // Enter or Space in the list.
  void OnRecordGridKey(int key);

  // The beacon panel, once a beacon row has been opened (else null).
  BeaconPanel* Beacon() const { return beaconPanel_; }
  // Stops the selection's sound, if it still plays.
  void StopSound();
  void EscapePressed();

 signals:
  // A .wav file was dropped on the window.
  void RecordingDropped(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void WireControls();
  void LayoutList();

  RecordingSession& session_;
  UiServices& services_;
  RecordingFileActions& files_;
  SelectionSound selection_;
  BeaconPanel* beaconPanel_ = nullptr;
  QShortcut* saveKey_ = nullptr;
  QShortcut* escapeKey_ = nullptr;
  QShortcut* findKey_ = nullptr;
  RecordFinder* finder_ = nullptr;
  // Runs while the selection's sound plays: Esc stops it before it closes.
  QTimer soundTimer_;
};

}  // namespace mv
