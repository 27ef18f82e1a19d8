#include "sys/UserLocale.h"

#include <gtest/gtest.h>

using namespace mv;

TEST(SeparatorFromWindowsPattern, CharacterAfterTheFirstField) {
  const struct {
    const char* pattern;
    char expected;
  } cases[] = {
      {"M/d/yyyy", '/'},
      {"dd.MM.yyyy", '.'},
      {"yyyy-MM-dd", '-'},
      {"d/M/yy", '/'},
      {"HH:mm:ss", ':'},
      {"h:mm:ss tt", ':'},
      {"H.mm.ss", '.'},
      {"tt h:mm:ss", '*'},           // the field is followed by a blank
      {"'day' dd-MM", '-'},          // quoted text before the first field
      {"yyyy'\xE5\xB9\xB4'M", '*'},  // a quote after it: no separator
      {"yyyy\xE5\xB9\xB4M", '*'},    // a character beyond ASCII
      {"yyyyMMdd", '*'},             // the next field follows at once
      {"dd", '*'},                   // one field alone
      {"", '*'},
      {"'unclosed dd/MM", '*'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeparatorFromWindowsPattern(c.pattern, '*'), c.expected) << c.pattern;
}

TEST(CharsetFromCodePage, UnicodeWesternAndTheRest) {
  const struct {
    unsigned codePage;
    Charset expected;
  } cases[] = {
      {65001, Charset::Utf8},  {1252, Charset::Latin1}, {28591, Charset::Latin1},
      {20127, Charset::Ascii}, {932, Charset::Ascii},   {1251, Charset::Ascii},
      {437, Charset::Ascii},   {0, Charset::Ascii},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetFromCodePage(c.codePage), c.expected) << c.codePage;
}

TEST(CharsetFromCodeset, KnownNamesAndSafeDefault) {
  const std::pair<const char*, Charset> cases[] = {
      {"UTF-8", Charset::Utf8},
      {"utf8", Charset::Utf8},
      {"ISO-8859-1", Charset::Latin1},
      {"ISO8859-1", Charset::Latin1},
      {"iso_8859-1:1987", Charset::Latin1},
      {"LATIN1", Charset::Latin1},
      {"ANSI_X3.4-1968", Charset::Ascii},
      {"ISO-8859-15", Charset::Ascii},
      {"EUC-JP", Charset::Ascii},
      {"", Charset::Ascii},
      {"UTF-16", Charset::Ascii},
  };
  for (const auto& [name, cs] : cases) EXPECT_EQ(CharsetFromCodeset(name), cs) << name;
}
