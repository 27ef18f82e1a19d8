#pragma once
// Rows of texts as a table shows them and a text file writes them: a title
// per column and, per row, one text per column. The open recording's lists
// (the shown logs, the records) are such tables, worked out from the
// tables the session owns whenever a row is asked for, so nothing is
// rendered ahead for rows nobody looks at. Texts are byte strings of
// Latin-1 characters.
#include <string>
#include <vector>

namespace mv {

class TableRows {
 public:
  virtual ~TableRows() = default;
  virtual int ColumnCount() const = 0;
  // Data rows, numbered from 0; the titles are not a row.
  virtual int RowCount() const = 0;
  virtual std::string Title(int col) const = 0;
  // The ColumnCount() texts of data row `row` (0 <= row < RowCount()).
  virtual std::vector<std::string> RowTexts(int row) const = 0;
  // What a cell's text alone does not say (how to read it, what it does
  // not mean), shown as its tooltip; empty for most cells.
  virtual std::string CellNote(int row, int col) const {
    (void)row;
    (void)col;
    return {};
  }
};

}  // namespace mv
