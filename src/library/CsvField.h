#pragma once
// One field of the library's own CSV outputs (the search, the beacon
// search, the window's CSV...), written to RFC 4180 so that any CSV reader
// and any spreadsheet sees one row per log with its columns in place:
//  - a control character (a line feed in a record's text, a tab, a NUL)
//    becomes a blank: a reader that splits lines first would cut the row;
//  - a field that holds a comma or a double quote is quoted, inner quotes
//    doubled;
//  - a field beginning with '=', '+', '-' or '@' that is not a plain number
//    gets a leading apostrophe (and quotes), so that a spreadsheet takes it
//    as text instead of running it as a formula.
// The per-recording lists (--logs, --records) keep the receiver's own rules
// and do not use it.
#include <string>
#include <string_view>

namespace mv {

void AppendCsvField(std::string& out, std::string_view field);

}  // namespace mv
