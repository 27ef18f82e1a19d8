#pragma once
// Table rows read as the grids number them: row 0 the titles, data rows
// from 1.
#include <string>

#include "platform/TableRows.h"

namespace mv {

inline int GridRowCount(const TableRows& rows) { return rows.RowCount() + 1; }

inline std::string GridCell(const TableRows& rows, int col, int gridRow) {
  if (gridRow == 0) return rows.Title(col);
  if (gridRow < 0 || gridRow > rows.RowCount()) return {};
  return rows.RowTexts(gridRow - 1)[static_cast<size_t>(col)];
}

inline std::string GridJoinedRow(const TableRows& rows, int gridRow) {
  std::string line;
  for (int c = 0; c < rows.ColumnCount(); ++c) {
    if (c) line += ',';
    line += GridCell(rows, c, gridRow);
  }
  return line;
}

}  // namespace mv
