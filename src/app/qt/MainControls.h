#pragma once
// The main window's controls at their designed positions and sizes.
#include <array>

#include "view/RxModeTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace mv {

class ClickLabel;
class TableRows;
class TextGrid;
class TimelineStrip;

// Client area at start. The grid takes what the window gains or loses; the
// controls above and below it keep to the window's edges.
constexpr int kMainClientWidth = 971;
constexpr int kMainClientHeight = 644;
// The timeline strip under the grid keeps its height; the grid gives up
// the strip and the gap above it.
constexpr int kTimelineStripHeight = 70;
constexpr int kTimelineStripGap = 4;
// The smallest client area: the top band needs the whole designed width,
// and the grid keeps room for its header and a few rows.
constexpr int kMainMinGridHeight = 120;
constexpr int kMainMinClientWidth = kMainClientWidth;
constexpr int kMainMinClientHeight =
    kMainClientHeight - (425 - kTimelineStripHeight - kTimelineStripGap) + kMainMinGridHeight;

struct MainControls {
  ClickLabel* FileNameLabel = nullptr;
  ClickLabel* CountLabel = nullptr;
  QLabel* LevelCautionLabel = nullptr;
  QPushButton* RenameButton = nullptr;
  TextGrid* LogGrid = nullptr;
  QGroupBox* ModeGroup = nullptr;
  QCheckBox* ModeAnalogueCheckBox = nullptr;
  QCheckBox* ModeP25CheckBox = nullptr;
  QCheckBox* ModeDStarCheckBox = nullptr;
  QCheckBox* ModeYaesuCheckBox = nullptr;
  QCheckBox* ModeDCRCheckBox = nullptr;
  QCheckBox* ModeDPMRCheckBox = nullptr;
  QCheckBox* ModeAL47CheckBox = nullptr;
  QCheckBox* ModeDMRCheckBox = nullptr;
  QCheckBox* ModeTetraCheckBox = nullptr;
  QPushButton* ModeAllONButton = nullptr;
  QPushButton* ModeAllOFFButton = nullptr;
  QGroupBox* FreqGroup = nullptr;
  QLineEdit* FreqEdit = nullptr;
  QCheckBox* FreqAllCheckBox = nullptr;
  QGroupBox* CodeGroup = nullptr;
  QLineEdit* CodeEdit = nullptr;
  QCheckBox* CodeAllCheckBox = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* TextWriteButton = nullptr;
  QPushButton* ExitButton = nullptr;
  QLineEdit* RenameFileEdit = nullptr;
  QPushButton* PlayButton = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* SaveAsButton = nullptr;
  TimelineStrip* Timeline = nullptr;
  // In the bottom band between the filters and the file buttons: the
  // sound's volume and speed, the time played, and what the last action
  // did (EXPORT's file, a save's, ...).
  QSlider* VolumeSlider = nullptr;
  QComboBox* SpeedBox = nullptr;
  QLabel* TimeLabel = nullptr;
  QPushButton* SaveAudioButton = nullptr;  // the selected logs' sound as a WAV file
  QPushButton* LabelsButton = nullptr;     // the shown logs as an audio editors' label file
  QLabel* StatusLabel = nullptr;
  // While the library plays through its results: what plays, and STOP.
  // They stand in the status line's place, which shows again after.
  QLabel* LibraryPlayingLabel = nullptr;
  QPushButton* LibraryStopButton = nullptr;
  // The colour of each mode's bars, beside its box, in the order of
  // ModeBoxes().
  std::array<QLabel*, kModeFilterCount> ModeSwatches{};

  // The nine mode boxes in the order of the mode filter (ANALOG ... TETRA).
  std::array<QCheckBox*, kModeFilterCount> ModeBoxes() const;
};

// Creates the controls on `form` in Tab order; the log grid shows
// `logCells`.
MainControls BuildMainControls(QWidget* form, const TableRows& logRows);

// Moves and sizes the controls for a client area of the given size.
void LayoutMainControls(const MainControls& c, int width, int height);

}  // namespace mv
