#pragma once
// Texts of the record window's grid: one row per embedded record, data row
// r showing entry r of the record table.
#include <array>
#include <string>

#include "recording/RawInfo.h"

namespace mv {

// The record window's columns, left to right.
enum RawGridColumn : int {
  kRawColTiming,
  kRawColPosition,
  kRawColHeader,
  kRawColDateTime,
  kRawColFreq,
  kRawColLevel,
  kRawColBusy,
  kRawColInfo1,
  kRawColInfo2,
  kRawColInfo3,
  kRawGridColumns
};
extern const char* const kRawGridTitles[kRawGridColumns];
// Column widths are the text widths of these samples in the grid's font.
extern const char* const kRawGridWidthSamples[kRawGridColumns];

using RecordRowTexts = std::array<std::string, kRawGridColumns>;

// The ten texts of the row that shows one record.
RecordRowTexts RecordRowCells(const TRawInfo& raw);

}  // namespace mv
