// SPDX-License-Identifier: GPL-3.0-or-later
// The text files of Korvel on Windows hold the system's ANSI code page
// (1251 on a Russian system), as they always have; the model's texts are
// UTF-8. Files converts at the file boundary with these two. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// The UTF-8 byte-order mark. A file that begins with it is UTF-8 already.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file's bytes as UTF-8: in the ANSI code page, or after the mark in
// UTF-8. Every byte keeps its place: a NUL stays a NUL, a line end a line
// end.
std::string TextOfFile(std::string_view bytes);

// The bytes of a file that holds the text: in the ANSI code page when
// every character has its own byte there; otherwise, since a character
// replaced by another would change a password, a folder or an address
// without a word, the whole text in UTF-8 behind the mark, which Notepad
// and TextOfFile read back exactly.
std::string FileOfText(std::string_view text);

}  // namespace korvel::platform
