#pragma once
// A virtual list view (LVS_OWNERDATA) over rows of texts the session owns:
// the list asks for a cell's text (LVN_GETDISPINFO) only when it paints
// it, so nothing is copied ahead. Rows are numbered as the Linux program's
// grids number them: data rows from 1, 0 for none.
//
// Like a classic grid, some row is selected while there are rows: row 1 at
// first, kept (or clamped to the last row) across refreshes.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/TableRows.h"

namespace mv::win {

class ListGrid {
 public:
  // `rangeSelect`: a run of rows may be selected (the record list); else
  // one row.
  ListGrid(const TableRows& rows, bool rangeSelect) : rows_(rows), rangeSelect_(rangeSelect) {}
  ListGrid(const ListGrid&) = delete;
  ListGrid& operator=(const ListGrid&) = delete;

  HWND Create(HWND parent, int id, HFONT font);
  HWND Window() const { return list_; }

  // The rows changed: the row count and every text are read anew.
  void Refresh();
  // Column widths from `samples` (one per column) measured in the list's
  // font, never narrower than the title; rows `rowHeightPercent` of the
  // text's height and `extraPixels` more.
  void FitColumns(const char* const* samples, int rowHeightPercent, int extraPixels);
  int ColumnWidth(int col) const;

  int SelectionTop() const;
  int SelectionBottom() const;
  void SetSelection(int top, int bottom);

  // The text the list shows in column `col` of data row `row` (from 1).
  std::wstring Text(int col, int row) const;
  // Answers LVN_GETDISPINFOW.
  void FillDisplayInfo(NMLVDISPINFOW& info) const;

 private:
  const std::vector<std::wstring>& RowTexts(int index) const;

  const TableRows& rows_;
  bool rangeSelect_;
  HWND list_ = nullptr;
  HIMAGELIST rowHeight_ = nullptr;  // its height sets the rows' height
  // The list asks once per column: the row's texts are made once.
  mutable int cachedIndex_ = -1;
  mutable std::vector<std::wstring> cached_;
};

}  // namespace mv::win
