// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/code_page.h"

#include <windows.h>

namespace korvel::platform {

bool AnsiCodePage::Holds(char32_t character) const {
  if (character < 0x80 || GetACP() == CP_UTF8) return true;
  // No ANSI code page has a character beyond the first plane, nor half of
  // a surrogate pair.
  if (character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    return false;
  }
  const wchar_t wide = static_cast<wchar_t>(character);
  BOOL replaced = FALSE;
  char bytes[8];
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                          sizeof bytes, nullptr, &replaced);
  if (length <= 0 || replaced) return false;
  // The bytes read back as the same character, or it went astray.
  wchar_t back[2];
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, back,
                             2) == 1 &&
         back[0] == wide;
}

std::unique_ptr<CodePage> SystemCodePage() {
  return std::make_unique<AnsiCodePage>();
}

}  // namespace korvel::platform
