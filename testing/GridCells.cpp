#include "testing/GridCells.h"

#include <algorithm>

namespace mv {
namespace {
const std::string kEmpty;
}

GridCells::GridCells(int colCount, int rowCount) : colCount_(std::max(colCount, 1)), rowCount_(0) {
  SetRowCount(rowCount);
}

void GridCells::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows < storedRows_) {
    storedRows_ = rows;
    cells_.resize(static_cast<size_t>(storedRows_) * colCount_);
    objects_.resize(static_cast<size_t>(storedRows_));
  } else {
    EnsureStored(rows - 1);
  }
  rowCount_ = rows;
}

void GridCells::EnsureStored(int row) {
  if (row < storedRows_) return;
  storedRows_ = row + 1;
  cells_.resize(static_cast<size_t>(storedRows_) * colCount_);
  objects_.resize(static_cast<size_t>(storedRows_), 0);
}

const std::string& GridCells::Cell(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= storedRows_) return kEmpty;
  return cells_[static_cast<size_t>(row) * colCount_ + col];
}

void GridCells::SetCell(int col, int row, std::string text) {
  if (col < 0 || col >= colCount_ || row < 0) return;
  EnsureStored(row);
  cells_[static_cast<size_t>(row) * colCount_ + col] = std::move(text);
}

int GridCells::Object(int row) const {
  if (row < 0 || row >= storedRows_) return 0;
  return objects_[static_cast<size_t>(row)];
}

void GridCells::SetObject(int row, int object) {
  if (row < 0) return;
  EnsureStored(row);
  objects_[static_cast<size_t>(row)] = object;
}

std::string GridCells::JoinedRow(int row) const {
  std::string line;
  for (int c = 0; c < colCount_; ++c) {
    if (c) line += ',';
    line += Cell(c, row);
  }
  return line;
}

}  // namespace mv
