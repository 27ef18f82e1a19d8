#include "output/CsvText.h"

#include <algorithm>

namespace mv {

std::string JoinedRow(const std::string* texts, size_t count) {
  std::string line;
  for (size_t c = 0; c < count; ++c) {
    if (c) line += ',';
    line += texts[c];
  }
  return line;
}

std::string CsvLines(const TableRows& rows) {
  std::string text;
  for (int c = 0; c < rows.ColumnCount(); ++c) {
    if (c) text += ',';
    text += rows.Title(c);
  }
  text += "\r\n";
  for (int row = 0; row < rows.RowCount(); ++row) {
    const std::vector<std::string> texts = rows.RowTexts(row);
    text += JoinedRow(texts.data(), texts.size());
    text += "\r\n";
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
