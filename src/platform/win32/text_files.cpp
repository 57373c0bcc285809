// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/text_files.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace korvel::platform {
namespace {

bool IsUtf8(std::string_view bytes) {
  return bytes.empty() ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                             static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

}  // namespace

std::string TextOfFile(std::string_view bytes) {
  // "п»ї" and more of the code page after it is hardly ever UTF-8.
  if (bytes.starts_with(kUtf8Mark) && IsUtf8(bytes.substr(kUtf8Mark.size()))) {
    return std::string(bytes.substr(kUtf8Mark.size()));
  }
  if (bytes.empty() || GetACP() == CP_UTF8) return std::string(bytes);
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return Narrow(wide);
}

std::string FileOfText(std::string_view text) {
  if (GetACP() == CP_UTF8) return std::string(text);
  // A character beyond the first plane is one "?", not one per half.
  std::wstring wide;
  for (const wchar_t c : Widen(text)) {
    if (!(IS_LOW_SURROGATE(c) && !wide.empty() &&
          IS_HIGH_SURROGATE(wide.back()))) {
      wide += c;
    }
  }
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // No best fit: a character the code page lacks is the default "?".
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                          nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                      bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace korvel::platform
