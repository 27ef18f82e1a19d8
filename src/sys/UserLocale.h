#pragma once
// The user's regional settings, read once at start-up: the date and time
// separators the grids show, and the character set text files are
// written in. Also how each system names them, read as this program needs
// them (tested on every system).
#include <string_view>

#include "platform/Charset.h"

namespace mv {

// Takes the user's locale from the environment (setlocale(LC_ALL, "")),
// then puts numbers back to the C locale: every number the program shows
// or parses has a fixed '.' format. Fills GlobalFormatSettings() with the
// separators of the locale's date and time formats ('/' and ':' when the
// locale has none usable). Qt's application object also sets the locale
// from the environment, so call this after it is created.
void ApplyUserLocale();

// The character set of the current locale (ASCII under the C locale); on
// Windows that of the ANSI code page.
Charset UserCharset();

// The separator a strftime-style pattern uses: the character right after
// its first conversion ("%d", "%Ey", "%-m" ...), provided it is printable
// ASCII and not a letter, digit, '%' or blank; otherwise `fallback`. The
// composites %D, %F, %T, %R and %r count as their expansions
// ("%m/%d/%y", "%Y-%m-%d", "%H:%M:%S", "%H:%M", "%I:%M:%S %p").
char SeparatorFromPattern(std::string_view pattern, char fallback);

// The character set a codeset name stands for ("UTF-8", "ISO-8859-1",
// "ANSI_X3.4-1968" ...), case, '-', '_', '.', ':' and blanks ignored.
// Unknown names give Ascii: plain ASCII is the one subset every 8-bit and
// multibyte set shares.
Charset CharsetFromCodeset(std::string_view codeset);

// Windows' patterns: the separator of a date or time pattern such as
// GetLocaleInfoEx gives ("M/d/yyyy", "HH:mm:ss", "yyyy'年'M'月'd'日'"): the
// character right after the pattern's first field (a run of one letter,
// such as "dd" or "yyyy"), provided it is printable ASCII and not a
// letter, digit, quote or blank; otherwise `fallback`. Text in quotes
// before the first field is skipped.
char SeparatorFromWindowsPattern(std::string_view pattern, char fallback);

// The character set a Windows code page number stands for: UTF-8 for
// 65001; Latin-1 for 28591 and for 1252, the Western code page, whose
// characters from 0xA0 are Latin-1's (a cell's Latin-1 text never holds
// the C1 controls where the two differ); ASCII for any other, whose
// characters from 0x80 differ from Latin-1's or take more than one byte.
Charset CharsetFromCodePage(unsigned codePage);

}  // namespace mv
