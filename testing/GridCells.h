#pragma once
// A plain table of cells for tests: texts per (column, row), one integer
// object per row, a row count.
//
// A cell may be written at or beyond the row count: it is kept and shows
// as soon as the row count covers its row. Lowering the row count drops
// the rows beyond it; raising it adds blank rows whose object is 0.
#include <string>
#include <vector>

namespace mv {

class GridCells {
 public:
  GridCells(int colCount, int rowCount);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetRowCount(int rows);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  int Object(int row) const;
  void SetObject(int row, int object);

  // Cells of one row joined by "," (no quoting): one line of the CSV files.
  std::string JoinedRow(int row) const;

 private:
  void EnsureStored(int row);

  int colCount_;
  int rowCount_;
  int storedRows_ = 0;
  std::vector<std::string> cells_;  // storedRows_ * colCount_
  std::vector<int> objects_;        // storedRows_
};

}  // namespace mv
