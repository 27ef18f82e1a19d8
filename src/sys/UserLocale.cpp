// The user's regional settings, the same on every system: how a locale's
// patterns and names are read, and what is set from them. The halves ask
// the system for them (nl_langinfo, GetLocaleInfoEx).
#include "sys/UserLocale.h"

#include <algorithm>
#include <clocale>
#include <string>

#include "platform/DateTime.h"
#include "sys/SystemHalves.h"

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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void ApplyUserLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  FormatSettings& settings = GlobalFormatSettings();
  settings.DateSeparator = LocaleDateSeparator('/');
  settings.TimeSeparator = LocaleTimeSeparator(':');
}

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

Charset CharsetFromCodeset(std::string_view codeset) {
  std::string key;
  for (const char ch : codeset) {
    if (ch == '-' || ch == '_' || ch == '.' || ch == ':' || ch == ' ') continue;
    key += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  if (key == "UTF8") return Charset::Utf8;
  static constexpr std::string_view kLatin1Names[] = {"ISO88591", "ISO885911987", "LATIN1",  "L1",
                                                      "IBM819",   "CP819",        "ISOIR100"};
  if (std::find(std::begin(kLatin1Names), std::end(kLatin1Names), key) != std::end(kLatin1Names))
    return Charset::Latin1;
  return Charset::Ascii;
}

char SeparatorFromWindowsPattern(std::string_view pattern, char fallback) {
  size_t i = 0;
  while (i < pattern.size() && !IsAsciiLetter(pattern[i])) {
    if (pattern[i] == '\'') {  // quoted text: up to the closing quote
      const size_t close = pattern.find('\'', i + 1);
      if (close == std::string_view::npos) return fallback;
      i = close;
    }
    ++i;
  }
  if (i >= pattern.size()) return fallback;
  const char field = pattern[i];
  while (i < pattern.size() && pattern[i] == field) ++i;
  if (i >= pattern.size()) return fallback;
  const char c = pattern[i];
  const bool usable = c > ' ' && c < 0x7F && c != '\'' && !IsAsciiLetter(c) && (c < '0' || c > '9');
  return usable ? c : fallback;
}

Charset CharsetFromCodePage(unsigned codePage) {
  switch (codePage) {
    case 65001: return Charset::Utf8;
    case 1252:
    case 28591: return Charset::Latin1;
    default: return Charset::Ascii;
  }
}

}  // namespace mv
