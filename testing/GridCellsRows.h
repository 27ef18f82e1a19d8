#pragma once
// A GridCells shown as table rows, for the grid widget's own tests: with
// one fixed row, row 0 of the cells holds the titles and data row r is
// cells row r + 1; without, every cells row is a data row.
#include <string>
#include <vector>

#include "platform/TableRows.h"
#include "testing/GridCells.h"

namespace mv {

class GridCellsRows : public TableRows {
 public:
  GridCellsRows(const GridCells& cells, int fixedRows) : cells_(cells), fixedRows_(fixedRows) {}
  int ColumnCount() const override { return cells_.ColCount(); }
  int RowCount() const override {
    const int rows = cells_.RowCount() - fixedRows_;
    return rows > 0 ? rows : 0;
  }
  std::string Title(int col) const override {
    return fixedRows_ == 1 ? cells_.Cell(col, 0) : std::string();
  }
  std::vector<std::string> RowTexts(int row) const override {
    std::vector<std::string> texts;
    for (int c = 0; c < cells_.ColCount(); ++c) texts.push_back(cells_.Cell(c, row + fixedRows_));
    return texts;
  }

 private:
  const GridCells& cells_;
  int fixedRows_;
};

}  // namespace mv
