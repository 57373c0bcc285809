// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32_text_files.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace korvel::platform {
namespace {

std::wstring FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

// The text in the ANSI code page; false when a character has no byte of
// its own there (no best fit: "ё" never becomes "е").
bool ToAnsi(std::wstring_view wide, std::string* bytes) {
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  BOOL replaced = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                          nullptr, 0, nullptr, &replaced);
  if (length <= 0 || replaced) return false;
  bytes->assign(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                      bytes->data(), length, nullptr, &replaced);
  // Back to the same text, or some character went astray.
  return !replaced && FromAnsi(*bytes) == wide;
}

}  // namespace

std::string TextOfFile(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) {
    return std::string(bytes.substr(kUtf8Mark.size()));
  }
  if (GetACP() == CP_UTF8) return std::string(bytes);
  return Narrow(FromAnsi(bytes));
}

std::string FileOfText(std::string_view text) {
  // A system whose ANSI code page is UTF-8 holds every character.
  if (GetACP() == CP_UTF8) return std::string(text);
  // Bytes that would read as the mark ("п»ї" in 1251) go behind it too.
  std::string bytes;
  if (ToAnsi(Widen(text), &bytes) && !bytes.starts_with(kUtf8Mark)) {
    return bytes;
  }
  return std::string(kUtf8Mark) + std::string(text);
}

}  // namespace korvel::platform
