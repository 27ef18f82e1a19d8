#pragma once
// Rows of texts as a table shows them and a text file writes them: a title
// per column and, per row, one text per column. The open recording's lists
// (the shown logs, the records) are such tables, worked out from the
// tables the session owns whenever a row is asked for, so nothing is
// rendered ahead for rows nobody looks at. Texts are byte strings of
// Latin-1 characters. Rows are only read: a long list's text file is made
// by two threads at once, each asking for rows of its own.
#include <cstddef>
#include <string>
#include <vector>

namespace mv {

// Appends texts[0..count) to `out`, parted by commas.
inline void AppendJoined(const std::string* texts, size_t count, std::string& out) {
  for (size_t c = 0; c < count; ++c) {
    if (c) out += ',';
    out += texts[c];
  }
}

class TableRows {
 public:
  virtual ~TableRows() = default;
  virtual int ColumnCount() const = 0;
  // Data rows, numbered from 0; the titles are not a row.
  virtual int RowCount() const = 0;
  virtual std::string Title(int col) const = 0;
  // The ColumnCount() texts of data row `row` (0 <= row < RowCount()).
  virtual std::vector<std::string> RowTexts(int row) const = 0;
  // Appends row `row`'s texts to `out`, parted by commas: what a CSV line
  // holds. A table that makes its texts in an array of its own appends
  // them from there, without the copies RowTexts makes.
  virtual void AppendJoinedRow(int row, std::string& out) const {
    const std::vector<std::string> texts = RowTexts(row);
    AppendJoined(texts.data(), texts.size(), out);
  }
  // What a cell's text alone does not say (how to read it, what it does
  // not mean), shown as its tooltip; empty for most cells.
  virtual std::string CellNote(int row, int col) const {
    (void)row;
    (void)col;
    return {};
  }
};

}  // namespace mv
