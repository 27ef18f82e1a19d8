#include "output/CsvText.h"

#include <algorithm>

namespace mv {

std::string CsvLines(const GridCells& grid, int firstRow, int lastRow) {
  std::string text;
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    text += grid.JoinedRow(row);
    text += "\r\n";
    if (row == lastRow) break;  // lastRow may be INT_MAX
  }
  return text;
}

std::string EncodeForCharset(std::string_view latin1Text, Charset cs) {
  if (cs == Charset::Latin1) return std::string(latin1Text);
  std::string out;
  out.reserve(latin1Text.size());
  for (const char ch : latin1Text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (cs == Charset::Utf8) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace mv
