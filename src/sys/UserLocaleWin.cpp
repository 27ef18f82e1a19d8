// The user's regional settings on Windows: the separators of the short
// date and the time format, and the ANSI code page for text files.
#include <windows.h>

#include <clocale>

#include "platform/DateTime.h"
#include "sys/LocaleNames.h"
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

void ApplyUserLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  FormatSettings& settings = GlobalFormatSettings();
  settings.DateSeparator = LocaleSeparator(LOCALE_SSHORTDATE, '/');
  settings.TimeSeparator = LocaleSeparator(LOCALE_STIMEFORMAT, ':');
}

Charset UserCharset() { return CharsetFromCodePage(GetACP()); }

}  // namespace mv
