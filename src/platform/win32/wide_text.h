// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the model's texts (UTF-8 bytes) become the UTF-16
// texts of the Win32 calls, and back. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// Bytes that are no UTF-8 become U+FFFD.
std::wstring Widen(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

}  // namespace korvel::platform
