#include "library/CsvRows.h"

namespace mv {

CsvRows SplitCsvRows(std::string_view text) {
  CsvRows rows;
  std::vector<std::string> row(1);
  bool quoted = false, any = false;
  int line = 1, rowLine = 1;
  const auto endRow = [&] {
    if (any || row.size() > 1 || !row[0].empty()) {
      rows.Fields.push_back(std::move(row));
      rows.Lines.push_back(rowLine);
    }
    row.assign(1, {});
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
        row.back() += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      row.emplace_back();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      rowLine = ++line;
    } else {
      row.back() += c;
    }
  }
  if (quoted) rows.OpenQuoteLine = rowLine;
  endRow();
  return rows;
}

}  // namespace mv
