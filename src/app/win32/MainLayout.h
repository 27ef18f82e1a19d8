#pragma once
// The main window's controls, their captions and their places as the Linux
// program has them (client coordinates at 96 dots per inch for a client
// area of 971 x 644), and how they follow the window's size: the top band
// keeps to the top, its right part to the right edge; the bottom band to
// the bottom edge; the grid takes the rest above the timeline strip.
#include <windows.h>

#include <span>

#include "view/RxModeTable.h"

namespace mv::win {

constexpr int kMainClientWidth = 971;
constexpr int kMainClientHeight = 644;
constexpr int kTimelineStripHeight = 70;
constexpr int kTimelineStripGap = 4;
constexpr int kMainMinGridHeight = 120;
constexpr int kMainMinClientHeight =
    kMainClientHeight - (425 - kTimelineStripHeight - kTimelineStripGap) + kMainMinGridHeight;

// Control identifiers. The tab stops come first, in Tab order; 1 and 2 are
// left to IDOK and IDCANCEL, which the dialog keys send.
enum MainControlId : int {
  kIdFileName = 100,
  kIdCount,
  kIdRenameEdit,
  kIdSaveAs,
  kIdRename,
  kIdPlay,
  kIdLogGrid,
  kIdModeFirst,  // the nine mode boxes, in the order of the mode filter
  kIdModeLast = kIdModeFirst + static_cast<int>(kModeFilterCount) - 1,
  kIdAllOn,
  kIdAllOff,
  kIdFreqEdit,
  kIdFreqAll,
  kIdCodeEdit,
  kIdCodeAll,
  kIdSaveAudio,
  kIdLabels,
  kIdReadWhole,
  kIdOpen,
  kIdExport,
  kIdClose,
  // Not tab stops.
  kIdStatus,  // what the last action wrote
  kIdLevelCaution,
  kIdProgress,
  kIdTimeline,
  kIdModeGroup,
  kIdFreqGroup,
  kIdCodeGroup,
  kIdFreqSort,
  kIdCodeSort,
  kIdSwatchFirst,
  kIdSwatchLast = kIdSwatchFirst + static_cast<int>(kModeFilterCount) - 1,
};

// The mode box of the mode filter's entry `box`, and its colour swatch.
constexpr int ModeBoxId(int box) { return kIdModeFirst + box; }
constexpr int SwatchId(int box) { return kIdSwatchFirst + box; }

enum class ControlKind {
  Label,
  ClickLabel,
  Edit,
  Button,
  CheckBox,
  Group,
  Progress,
  Grid,
  Timeline,
  Swatch
};
// Which edges a control keeps its distance to.
enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, Grid, Timeline };

// Where a control stands at the window's first size, and what it is.
struct ControlPlace {
  int id;
  ControlKind kind;
  const wchar_t* caption;
  int x, y, w, h;  // w = 0: as wide and high as the caption
  Anchor anchor;
};

// Every control, tab stops first in Tab order.
std::span<const ControlPlace> MainControlPlaces();
const ControlPlace* FindMainControl(int id);

// The control's rectangle (96 dpi) for a client area of width x height
// (at 96 dpi, never below the smallest), its own size `w` x `h`.
RECT MainControlRect(const ControlPlace& place, int w, int h, int width, int height);

}  // namespace mv::win
