#pragma once
// The user's regional settings, read once at start-up: the date and time
// separators the grids show, and the character set text files are
// written in.
#include <string_view>

#include "output/CsvText.h"

namespace mv {

// Takes the user's locale from the environment (setlocale(LC_ALL, "")),
// then puts numbers back to the C locale: every number the program shows
// or parses has a fixed '.' format. Fills GlobalFormatSettings() with the
// separators of the locale's date and time formats ('/' and ':' when the
// locale has none usable). Qt's application object also sets the locale
// from the environment, so call this after it is created.
void ApplyUserLocale();

// The character set of the current locale (ASCII under the C locale).
Charset UserCharset();

// The separator a strftime-style pattern uses: the character right after
// its first conversion ("%d", "%Ey", "%-m" ...), provided it is printable
// ASCII and not a letter, digit, '%' or blank; otherwise `fallback`. The
// composites %D, %F, %T, %R and %r count as their expansions
// ("%m/%d/%y", "%Y-%m-%d", "%H:%M:%S", "%H:%M", "%I:%M:%S %p").
char SeparatorFromPattern(std::string_view pattern, char fallback);

}  // namespace mv
