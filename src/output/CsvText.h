#pragma once
// The text files both windows write (the log export and the record list):
// one line per grid row, cells joined by "," with no quoting, CR LF after
// every line, stored in the user's character set with no byte-order mark.
#include <string>
#include <string_view>

#include "platform/Charset.h"
#include "platform/GridCells.h"

namespace mv {

// Rows firstRow to lastRow inclusive (rows below 0 are skipped; rows past
// the grid's row count give empty cells), each the cells of columns 0 to
// ColCount - 1 joined by "," and followed by CR LF. An empty range gives
// an empty text. Cells are byte strings of Latin-1 characters.
std::string CsvLines(const GridCells& grid, int firstRow, int lastRow);

// Latin-1 text in the given character set. UTF-8: characters from U+0080
// take two bytes; Latin-1: unchanged; ASCII: characters from U+0080 become
// "?". Zero bytes stay zero bytes; no byte-order mark is added.
std::string EncodeForCharset(std::string_view latin1Text, Charset cs);

}  // namespace mv
