#pragma once
// How Windows names the user's regional settings, read as this program
// needs them: the separator of a date or time pattern such as GetLocaleInfoEx
// gives ("M/d/yyyy", "HH:mm:ss", "yyyy'年'M'月'd'日'"), and the character
// set a code page number stands for.
#include <string_view>

#include "output/CsvText.h"

namespace mv {

// The character right after the pattern's first field (a run of one
// letter, such as "dd" or "yyyy"), provided it is printable ASCII and not
// a letter, digit, quote or blank; otherwise `fallback`. Text in quotes
// before the first field is skipped.
char SeparatorFromWindowsPattern(std::string_view pattern, char fallback);

// UTF-8 for 65001; Latin-1 for 28591 and for 1252, the Western code page,
// whose characters from 0xA0 are Latin-1's (a cell's Latin-1 text never
// holds the C1 controls where the two differ); ASCII for any other, whose
// characters from 0x80 differ from Latin-1's or take more than one byte.
Charset CharsetFromCodePage(unsigned codePage);

}  // namespace mv
