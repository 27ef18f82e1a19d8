#pragma once
// The strip's colours as 0xRRGGBB, one per mode box so that a bar and the
// swatch beside its box agree; the strip's own parts after them.
#include <cstdint>

#include "view/RxModeTable.h"

namespace mv {

inline constexpr uint32_t kModeBoxColours[kModeFilterCount] = {
    0x2E7D32,  // ANALOG: green
    0x1565C0,  // P25: blue
    0xEF6C00,  // D-STAR: orange
    0x6A1B9A,  // YAESU: purple
    0x00838F,  // DCR/NXDN: teal
    0xAD1457,  // dPMR: magenta
    0x9E9D24,  // ALINCO: olive
    0xC62828,  // DMR: red
    0x5D4037,  // TETRA: brown
};
constexpr uint32_t kNoModeColour = 0x757575;  // logs no box admits (mode 0)

constexpr uint32_t kStripBackground = 0xFAFAFA;
constexpr uint32_t kEnvelopeColour = 0x9EABB3;
constexpr uint32_t kEnvelopeAxisColour = 0xD5DBDF;  // the zero line
constexpr uint32_t kAxisColour = 0x424242;          // tick marks and labels
constexpr uint32_t kBeaconMarkerColour = 0xFF1744;
constexpr uint32_t kOtherMarkerColour = 0x546E7A;
constexpr uint32_t kSelectionColour = 0x202020;  // outline of a selected bar
constexpr uint32_t kSelectionShade = 0x3D8EF0;   // drawn translucent over its stretch
constexpr uint32_t kPlayheadColour = 0xE53935;
constexpr uint32_t kPositionColour = 0x1565C0;      // the play position, dashed
constexpr uint32_t kMissingAudioColour = 0x8D6E63;  // past the end of a recording cut short

// The colour of a bar for receive mode `rxMode`.
constexpr uint32_t RxModeColour(int32_t rxMode) {
  const RxModeEntry* e = FindRxMode(rxMode);
  return e ? kModeBoxColours[e->Box] : kNoModeColour;
}

}  // namespace mv
