#pragma once
// CSV text split into rows of fields, as RFC 4180 reads it: quoted fields
// may hold commas, doubled quotes and line breaks; CR LF, LF and a CR
// alone end a row; blank lines are no rows. The name lists are read with
// it, and the tests read the library's own CSV back with it.
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct CsvRows {
  std::vector<std::vector<std::string>> Fields;
  std::vector<int> Lines;  // the line each row begins on, from 1
  int OpenQuoteLine = 0;   // the row whose quoted field is never closed, or 0
};

CsvRows SplitCsvRows(std::string_view text);

}  // namespace mv
