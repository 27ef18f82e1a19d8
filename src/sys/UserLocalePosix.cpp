// The user's regional settings on Linux: the locale's date and time
// formats and its codeset, as nl_langinfo tells them.
#include <langinfo.h>

#include "sys/SystemHalves.h"
#include "sys/UserLocale.h"

namespace mv {
namespace {

const char* LangInfo(nl_item item) {
  const char* s = nl_langinfo(item);
  return s ? s : "";
}

}  // namespace

char LocaleDateSeparator(char fallback) { return SeparatorFromPattern(LangInfo(D_FMT), fallback); }

char LocaleTimeSeparator(char fallback) { return SeparatorFromPattern(LangInfo(T_FMT), fallback); }

Charset UserCharset() { return CharsetFromCodeset(LangInfo(CODESET)); }

}  // namespace mv
