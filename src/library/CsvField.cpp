#include "library/CsvField.h"

namespace mv {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// "-85", "145.50000", "-0.5": what a spreadsheet reads as a number, not
// as a formula, and what is written as it is.
bool IsPlainNumber(std::string_view field) {
  size_t i = field[0] == '-' ? 1 : 0;
  if (i == field.size()) return false;
  for (; i < field.size(); ++i)
    if ((field[i] < '0' || field[i] > '9') && field[i] != '.') return false;
  return true;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
  bool quote = false, control = false;
  for (const char c : field) {
    quote |= c == ',' || c == '"';
    control |= IsControl(static_cast<unsigned char>(c));
  }
  const bool formula = !field.empty() &&
                       (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@') &&
                       !IsPlainNumber(field);
  if (!quote && !control && !formula) {
    out += field;
    return;
  }
  quote |= formula;
  if (quote) out += '"';
  if (formula) out += '\'';
  for (const char c : field) {
    if (IsControl(static_cast<unsigned char>(c))) {
      out += ' ';
      continue;
    }
    if (c == '"') out += '"';
    out += c;
  }
  if (quote) out += '"';
}

}  // namespace mv
