// SPDX-License-Identifier: GPL-3.0-or-later
// Paths made from the model's texts (UTF-8), and the separator of this
// system's paths. A path is never made from a text any other way: on
// Windows the standard library would read the text's bytes one by one.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvel::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The path a text names; bytes that are no UTF-8 stay as they are on POSIX
// and become U+FFFD on Windows.
std::filesystem::path PathOf(std::string_view text);

}  // namespace korvel::platform
