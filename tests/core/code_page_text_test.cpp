// SPDX-License-Identifier: GPL-3.0-or-later
// Texts made to fit a code page: "?" in a field, percent-encoded UTF-8 in a
// URL, for a code page that holds ASCII and Cyrillic alone, as 1251 does
// for letters; UTF-8, which holds everything, leaves every text as it is.
#include "core/code_page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::core {
namespace {

class CyrillicCodePage final : public platform::CodePage {
 public:
  bool Holds(char32_t c) const override {
    return c < 0x80 || (c >= 0x410 && c <= 0x44F) || c == 0x451;
  }
};

struct Case {
  const char* what;
  std::string text;
  std::string field;
  std::string url;
};

TEST(CodePageTextTest, WhatTheCodePageLacksBecomesQuestionMarksOrPercents) {
  const Case cases[] = {
      {"held", "http://h/ёжик?a=1&b", "http://h/ёжик?a=1&b",
       "http://h/ёжик?a=1&b"},
      {"full-width hyphen first", "\uFF0De", "?e", "%EF%BC%8De"},
      {"full-width quote, backslash, ampersand", "\uFF02\uFF3C\uFF06", "???",
       "%EF%BC%82%EF%BC%BC%EF%BC%86"},
      {"Greek between Cyrillic", "яαя", "я?я", "я%CE%B1я"},
      {"an emoji, four bytes", "\U0001F600", "?", "%F0%9F%98%80"},
      {"a percent stays", "100%", "100%", "100%"},
      {"bytes that are no UTF-8, each on its own", "a\xFF\xC3.\xE2\x82",
       "a??.??", "a%FF%C3.%E2%82"},
      {"an overlong slash", "\xC0\xAF", "??", "%C0%AF"},
      {"empty", "", "", ""},
  };
  const CyrillicCodePage code_page;
  for (const Case& c : cases) {
    EXPECT_EQ(TextInCodePage(c.text, code_page), c.field) << c.what;
    EXPECT_EQ(UrlInCodePage(c.text, code_page), c.url) << c.what;
    EXPECT_EQ(TextInCodePage(c.text, platform::kUtf8CodePage), c.text)
        << c.what;
    EXPECT_EQ(UrlInCodePage(c.text, platform::kUtf8CodePage), c.text) << c.what;
  }
}

}  // namespace
}  // namespace korvel::core
