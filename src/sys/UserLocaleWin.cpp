// The user's regional settings on Windows: the separators of the short
// date and the time format, and the ANSI code page for text files.
#include <windows.h>

#include "sys/SystemHalves.h"
#include "sys/UserLocale.h"
#include "sys/WideText.h"

namespace mv {
namespace {

char LocaleSeparator(LCTYPE item, char fallback) {
  wchar_t pattern[128];
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, pattern, 128) <= 0) return fallback;
  return SeparatorFromWindowsPattern(Utf8FromWide(pattern), fallback);
}

}  // namespace

char LocaleDateSeparator(char fallback) { return LocaleSeparator(LOCALE_SSHORTDATE, fallback); }

char LocaleTimeSeparator(char fallback) { return LocaleSeparator(LOCALE_STIMEFORMAT, fallback); }

Charset UserCharset() { return CharsetFromCodePage(GetACP()); }

}  // namespace mv
