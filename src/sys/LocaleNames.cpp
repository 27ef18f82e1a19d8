#include "sys/LocaleNames.h"

namespace mv {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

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
