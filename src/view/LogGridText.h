#pragma once
// The cell texts of the main window's log grid: the texts of one log's row.
// Pixel widths and the row height belong to the window, which measures the
// samples below with the grid's font.
#include <array>
#include <cstdint>
#include <string>

#include "logs/LogInfo.h"
#include "view/CellText.h"

namespace mv {

// The log grid's columns, left to right.
enum LogGridColumn : int {
  kLogColStart,
  kLogColEnd,
  kLogColFreq,
  kLogColLevel,
  kLogColMode,
  kLogColAudioStart,
  kLogColAudioEnd,
  kLogColVarious,
  kLogGridColCount
};
inline constexpr const char* kLogGridHeaders[kLogGridColCount] = {
    "START", "END", "FREQ. (MHz)", "LEVEL", "MODE", "AUDIO START", "AUDIO END", "VARIOUS"};

// Each column is as wide as its sample measured with the grid's font.
inline constexpr const char* kLogGridWidthSamples[kLogGridColCount] = {
    "  2018/12/31 23:59:59  ",
    "  2018/12/31 23:59:59  ",
    "  9999.99999 ",
    "  -999.9 ",
    "  XXXXXXXX ",
    "  00:99:99.999 ",
    "  00:99:99.999 ",
    "  CSM:200426774 MC:999 HIWA:99999 xxxxxxx    "};

// Row height: 1.3 times the height of kRowHeightSample, truncated.
constexpr double kLogGridRowHeightFactor = 1.3;

// Name of a receive-mode number in the MODE column ("" for 0 and unknown).
std::string RxModeName(int32_t rxMode);

using LogRowTexts = std::array<std::string, kLogGridColCount>;

// The eight texts of the row that shows `log`. With sqSkipFlag set the end
// time is computed from the byte positions, because the recording skipped
// time and the stored end time no longer matches the audio.
LogRowTexts LogRowCells(const TLogInfo& log, bool sqSkipFlag);

}  // namespace mv
