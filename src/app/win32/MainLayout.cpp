/*
 * Holds the one table of the main window's control places and answers two questions about it:
 * which entry has a given id, and where a control stands for a given client size. Each entry is in
 * 96-dpi client coordinates for the 971 x 644 first size. MainControlRect moves or stretches an
 * entry by how much the client area differs from that size, following the entry's anchor, and
 * never lets the area count as narrower or lower than the smallest.
 */
#include "app/win32/MainLayout.h"

#include <algorithm>
#include <iterator>

namespace mv::win {
namespace {

using K = ControlKind;
using A = Anchor;

// Mode boxes inside the MODE group at (0, 480); the DMR box lies on the
// window over the group, between ALINCO and TETRA.
constexpr int kGroupX = 0, kGroupY = 480;
// The FREQUENCY and VARIOUS groups share x 320; VARIOUS starts 80 below FREQUENCY.
constexpr int kFreqX = 320, kFreqY = 479, kCodeY = 559;

// Offsets a mode box by the MODE group's origin and anchors it bottom left; MODE_BOX(kModeBoxP25,
// 16, 39, 81, 17) lands at (16, 519).
#define MODE_BOX(box, x, y, w, h)                                                           \
  ControlPlace {                                                                            \
    ModeBoxId(box), K::CheckBox, nullptr, kGroupX + (x), kGroupY + (y), w, h, A::BottomLeft \
  }

// Grid and strip share the 425-high band from y 48: the grid is 425 - 70 - 4 = 351 high and ends
// at 399, the strip starts at 48 + 425 - 70 = 403 and ends at 473, leaving the 4-pixel gap between
// them.
constexpr ControlPlace kPlaces[] = {
    {kIdFileName, K::ClickLabel, L"     ", 8, 8, 0, 0, A::TopLeft},
    {kIdCount, K::ClickLabel, L"0 / 0 log(s)", 8, 24, 0, 0, A::TopLeft},
    {kIdRenameEdit, K::Edit, L"", 536, 2, 308, 26, A::TopRight},
    {kIdSaveAs, K::Button, L"SAVE AS ..", 536, 28, 90, 18, A::TopRight},
    {kIdRename, K::Button, L"RENAME", 632, 28, 73, 18, A::TopRight},
    {kIdPlay, K::Button, L"PLAY", 850, 17, 113, 25, A::TopRight},
    {kIdLogGrid, K::Grid, nullptr, 8, 48, 953, 425 - kTimelineStripHeight - kTimelineStripGap,
     A::Grid},
    MODE_BOX(kModeBoxAnalog, 16, 20, 81, 17),
    MODE_BOX(kModeBoxP25, 16, 39, 81, 17),
    MODE_BOX(kModeBoxDStar, 16, 64, 81, 17),
    MODE_BOX(kModeBoxYaesu, 16, 88, 81, 17),
    MODE_BOX(kModeBoxDcrNxdn, 16, 112, 93, 17),  // its caption is the longest
    MODE_BOX(kModeBoxDpmr, 16, 136, 81, 17),
    MODE_BOX(kModeBoxAlinco, 103, 20, 81, 17),
    ControlPlace{ModeBoxId(kModeBoxDmr), K::CheckBox, nullptr, 103, 567, 81, 19, A::BottomLeft},
    MODE_BOX(kModeBoxTetra, 103, 136, 81, 17),
    {kIdAllOn, K::Button, L"ALL ON", kGroupX + 216, kGroupY + 96, 81, 25, A::BottomLeft},
    {kIdAllOff, K::Button, L"ALL OFF", kGroupX + 216, kGroupY + 127, 81, 25, A::BottomLeft},
    {kIdFreqEdit, K::Edit, L"", kFreqX + 16, kFreqY + 34, 129, 26, A::BottomLeft},
    {kIdFreqAll, K::CheckBox, L"ALL", kFreqX + 156, kFreqY + 38, 50, 17, A::BottomLeft},
    {kIdCodeEdit, K::Edit, L"", kFreqX + 16, kCodeY + 34, 129, 26, A::BottomLeft},
    {kIdCodeAll, K::CheckBox, L"ALL", kFreqX + 156, kCodeY + 38, 50, 17, A::BottomLeft},
    {kIdSaveAudio, K::Button, L"SAVE AUDIO", 545, 490, 95, 24, A::BottomRight},
    {kIdLabels, K::Button, L"LABELS", 645, 490, 95, 24, A::BottomRight},
    {kIdStatus, K::Label, L"", 545, 520, 270, 74, A::BottomRight},
    {kIdReadWhole, K::CheckBox, L"READ WHOLE", 700, 600, 110, 17, A::BottomRight},
    {kIdOpen, K::Button, L"OPEN FILE", 824, 488, 97, 41, A::BottomRight},
    {kIdExport, K::Button, L"EXPORT", 824, 535, 97, 41, A::BottomRight},
    {kIdClose, K::Button, L"CLOSE", 824, 582, 97, 41, A::BottomRight},

    {kIdLevelCaution, K::Label, L"dBm LEVEL IS APPROXIMATE", 264, 30, 0, 0, A::TopLeft},
    {kIdProgress, K::Progress, nullptr, 850, 5, 113, 12, A::TopRight},
    {kIdTimeline, K::Timeline, nullptr, 8, 48 + 425 - kTimelineStripHeight, 953,
     kTimelineStripHeight, A::Timeline},
    {kIdFreqSort, K::Label, L"SORT", kFreqX + 16, kFreqY + 18, 0, 0, A::BottomLeft},
    {kIdCodeSort, K::Label, L"SORT", kFreqX + 16, kCodeY + 18, 0, 0, A::BottomLeft},
    // The colour of each mode's bars just left of its box.
    {SwatchId(kModeBoxAnalog), K::Swatch, nullptr, 6, 505, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxP25), K::Swatch, nullptr, 6, 524, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxDStar), K::Swatch, nullptr, 6, 549, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxYaesu), K::Swatch, nullptr, 6, 573, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxDcrNxdn), K::Swatch, nullptr, 6, 597, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxDpmr), K::Swatch, nullptr, 6, 621, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxAlinco), K::Swatch, nullptr, 93, 505, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxDmr), K::Swatch, nullptr, 93, 573, 7, 7, A::BottomLeft},
    {SwatchId(kModeBoxTetra), K::Swatch, nullptr, 93, 621, 7, 7, A::BottomLeft},
    // The group boxes last, under the controls they frame.
    {kIdModeGroup, K::Group, L"MODE", kGroupX, kGroupY, 305, 161, A::BottomLeft},
    {kIdFreqGroup, K::Group, L"FREQUENCY", kFreqX, kFreqY, 217, 73, A::BottomLeft},
    {kIdCodeGroup, K::Group, L"VARIOUS", kFreqX, kCodeY, 217, 82, A::BottomLeft},
};

#undef MODE_BOX

}  // namespace

std::span<const ControlPlace> MainControlPlaces() { return kPlaces; }

// Linear search that returns the first entry with the id, or nullptr when no entry has it.
const ControlPlace* FindMainControl(int id) {
  const auto it = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                               [id](const ControlPlace& s) { return s.id == id; });
  return it == std::end(kPlaces) ? nullptr : &*it;
}

// `w` and `h` are the size passed in, not place.w and place.h, so a caption-sized control keeps
// the size it was given.
RECT MainControlRect(const ControlPlace& place, int w, int h, int width, int height) {
  // Width is held at 971 or more, so dx is never negative. Height may fall to
  // kMainMinClientHeight, 644 - 351 + 120 = 413, so dy can be as low as -231. At that height the
  // grid's 351 shrinks to 120.
  width = std::max(width, kMainClientWidth);
  height = std::max(height, kMainMinClientHeight);
  // Worked example at 1071 x 744: dx = dy = 100, so PLAY (TopRight) moves from x 850 to 950, OPEN
  // FILE (BottomRight) to (924, 588), and the grid grows to 1053 x 451.
  const int dx = width - kMainClientWidth;
  const int dy = height - kMainClientHeight;
  int x = place.x, y = place.y;
  switch (place.anchor) {
    case Anchor::TopLeft: break;
    case Anchor::TopRight: x += dx; break;
    case Anchor::BottomLeft: y += dy; break;
    case Anchor::BottomRight:
      x += dx;
      y += dy;
      break;
    case Anchor::Grid:
      w += dx;
      h += dy;
      break;
    // The strip keeps its 70-pixel height and follows the bottom edge, while its width follows the
    // grid's.
    case Anchor::Timeline:
      y += dy;
      w += dx;
      break;
  }
  return RECT{x, y, x + w, y + h};
}

}  // namespace mv::win
