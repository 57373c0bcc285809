// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::platform {
namespace {

TEST(WideTextTest, CyrillicAndCharactersBeyondThePlaneRoundTrip) {
  const std::string text = "Закачать 💾 [текущая]";
  const std::wstring wide = Widen(text);
  // With the 16-bit wchar_t of Windows this character is a surrogate pair, so the halves must be
  // joined again on the way back.
  EXPECT_EQ(wide, L"Закачать \U0001F4BE [текущая]");
  EXPECT_EQ(Narrow(wide), text);
  EXPECT_EQ(Widen(""), L"");
  EXPECT_EQ(Narrow(L""), "");
}

TEST(WideTextTest, WhatIsNoUnicodeBecomesTheReplacementCharacter) {
  EXPECT_EQ(Widen("a\xFF"
                  "b"),
            L"a\uFFFDb");
  // A high surrogate without its low half; EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(Narrow(std::wstring(L"a") + wchar_t{0xD800} + L"b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace korvel::platform
