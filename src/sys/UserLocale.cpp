#include "sys/UserLocale.h"

#include <langinfo.h>

#include <clocale>
#include <string>

#include "platform/DateTime.h"

namespace mv {
namespace {

std::string ExpandComposites(std::string_view pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      const char conv = pattern[i + 1];
      const char* expansion = nullptr;
      switch (conv) {
        case 'D': expansion = "%m/%d/%y"; break;
        case 'F': expansion = "%Y-%m-%d"; break;
        case 'T': expansion = "%H:%M:%S"; break;
        case 'R': expansion = "%H:%M"; break;
        case 'r': expansion = "%I:%M:%S %p"; break;
        default: break;
      }
      if (expansion) {
        out += expansion;
      } else {
        out += '%';
        out += conv;  // keeps "%%" together
      }
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const char* LangInfo(nl_item item) {
  const char* s = nl_langinfo(item);
  return s ? s : "";
}

}  // namespace

char SeparatorFromPattern(std::string_view pattern, char fallback) {
  const std::string p = ExpandComposites(pattern);
  size_t i = 0;
  while (i < p.size()) {
    if (p[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    while (i < p.size() &&
           (p[i] == '-' || p[i] == '_' || p[i] == '0' || p[i] == '^' || p[i] == '#'))
      ++i;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') ++i;
    if (i < p.size() && (p[i] == 'E' || p[i] == 'O')) ++i;
    if (i >= p.size()) break;
    if (p[i] == '%') {  // a literal percent sign, not a conversion
      ++i;
      continue;
    }
    ++i;  // the conversion letter
    if (i >= p.size()) break;
    const char c = p[i];
    const bool usable = c > ' ' && c < 0x7F && c != '%' && !IsAsciiLetterOrDigit(c);
    return usable ? c : fallback;
  }
  return fallback;
}

void ApplyUserLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  FormatSettings& settings = GlobalFormatSettings();
  settings.DateSeparator = SeparatorFromPattern(LangInfo(D_FMT), '/');
  settings.TimeSeparator = SeparatorFromPattern(LangInfo(T_FMT), ':');
}

Charset UserCharset() { return CharsetFromCodeset(LangInfo(CODESET)); }

}  // namespace mv
