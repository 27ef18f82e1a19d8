#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/DateTime.h"
#include "sys/UserLocale.h"

using namespace mv;

TEST(SeparatorFromPattern, FirstSeparatorAfterFirstConversion) {
  const std::pair<const char*, char> cases[] = {
      {"%m/%d/%y", '/'},
      {"%d.%m.%Y", '.'},
      {"%Y-%m-%d", '-'},
      {"%H:%M:%S", ':'},
      {"%H.%M.%S", '.'},
      {"%D", '/'},
      {"%F", '-'},
      {"%T", ':'},
      {"%r", ':'},
      {"%R", ':'},
      {"%-d.%-m.%Y", '.'},
      {"%Ey/%m", '/'},
      {"%e/%m", '/'},
      {"100%% %d-%m", '-'},
      {"le %d/%m", '/'},
      // No usable separator: the fallback.
      {"", '#'},
      {"%", '#'},
      {"%Y", '#'},
      {"%d%m%Y", '#'},
      {"%d %m %Y", '#'},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", '#'},  // "%Y年%m月%d日"
      {"%dx%m", '#'},
  };
  for (const auto& [pattern, sep] : cases)
    EXPECT_EQ(SeparatorFromPattern(pattern, '#'), sep) << pattern;
}

class UserLocaleTest : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
    GlobalFormatSettings() = FormatSettings{};
  }
};

TEST_F(UserLocaleTest, CLocaleGivesSlashColonAndAscii) {
  GlobalFormatSettings().DateSeparator = '?';
  GlobalFormatSettings().TimeSeparator = '?';
  setenv("LC_ALL", "C", 1);
  ApplyUserLocale();
  EXPECT_EQ(GlobalFormatSettings().DateSeparator, '/');
  EXPECT_EQ(GlobalFormatSettings().TimeSeparator, ':');
  EXPECT_EQ(UserCharset(), Charset::Ascii);
}

TEST_F(UserLocaleTest, Utf8LocaleKeepsNumbersInCLocale) {
  if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale here";
  std::setlocale(LC_ALL, "C");
  setenv("LC_ALL", "C.UTF-8", 1);
  ApplyUserLocale();
  EXPECT_EQ(UserCharset(), Charset::Utf8);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(GlobalFormatSettings().DateSeparator, '/');
}
