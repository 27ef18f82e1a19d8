#pragma once
// The text files both windows write (the log export and the record list):
// one line per grid row, cells joined by "," with no quoting, CR LF after
// every line, stored in the user's character set with no byte-order mark.
#include <string>
#include <string_view>

#include "platform/Charset.h"
#include "platform/TableRows.h"

namespace mv {

// The title line, then every data row: each the texts of columns 0 to
// ColumnCount() - 1 joined by "," and followed by CR LF. Texts are byte
// strings of Latin-1 characters.
std::string CsvLines(const TableRows& rows);

// Latin-1 text in the given character set. UTF-8: characters from U+0080
// take two bytes; Latin-1: unchanged; ASCII: characters from U+0080 become
// "?". Zero bytes stay zero bytes; no byte-order mark is added.
std::string EncodeForCharset(std::string_view latin1Text, Charset cs);
// The same for a text that is not needed afterwards: handed back as it is
// when it is all ASCII (or Latin-1 is asked for), without a copy of what
// may be megabytes.
std::string EncodeForCharset(std::string&& latin1Text, Charset cs);

}  // namespace mv
