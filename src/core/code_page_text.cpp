// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/code_page_text.h"

#include <cstdint>

namespace korvel::core {
namespace {

struct Character {
  char32_t code = 0;
  std::size_t length = 1;  // its bytes in the text
};

constexpr char32_t kNoUtf8 = 0xFFFD;

// The character that begins the text; a byte that begins no UTF-8
// sequence, or a sequence cut short, overlong or past U+10FFFF, is one
// character U+FFFD of its own.
Character FirstCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
  };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {kNoUtf8, 1};
  }
  if (text.size() < length) return {kNoUtf8, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kNoUtf8, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF) return {kNoUtf8, 1};
  return {code, length};
}

// The text with each character the code page lacks replaced by what
// `instead` makes of its bytes.
template <class Instead>
std::string InCodePage(std::string_view text,
                       const platform::CodePage& code_page, Instead instead) {
  std::string held;
  held.reserve(text.size());
  while (!text.empty()) {
    const Character character = FirstCharacter(text);
    const std::string_view bytes = text.substr(0, character.length);
    if (code_page.Holds(character.code)) {
      held += bytes;
    } else {
      instead(bytes, held);
    }
    text.remove_prefix(character.length);
  }
  return held;
}

}  // namespace

std::string TextInCodePage(std::string_view text,
                           const platform::CodePage& code_page) {
  return InCodePage(text, code_page,
                    [](std::string_view, std::string& held) { held += '?'; });
}

std::string UrlInCodePage(std::string_view url,
                          const platform::CodePage& code_page) {
  return InCodePage(url, code_page,
                    [](std::string_view bytes, std::string& held) {
                      static constexpr char kHex[] = "0123456789ABCDEF";
                      for (const char c : bytes) {
                        const auto byte = static_cast<std::uint8_t>(c);
                        held += '%';
                        held += kHex[byte >> 4];
                        held += kHex[byte & 0x0F];
                      }
                    });
}

}  // namespace korvel::core
