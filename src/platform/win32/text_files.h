// SPDX-License-Identifier: GPL-3.0-or-later
// The text files of Korvel on Windows hold the system's ANSI code page
// (1251 on a Russian system) without a byte-order mark, as they always
// have; the model's texts are UTF-8. Files converts at the file boundary
// with these two. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// The UTF-8 byte-order mark, which an earlier Korvel put before a file it
// wrote in UTF-8.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file's bytes as UTF-8: in the ANSI code page, or, when the mark
// stands before UTF-8, that UTF-8, so that such a file of an earlier Korvel
// still reads as it was meant. Every byte keeps its place: a NUL stays a NUL, a
// line end a line end.
std::string TextOfFile(std::string_view bytes);

// The bytes of a file that holds the text: always in the ANSI code page,
// never with a mark. The fields hold nothing else (core/code_page_text.h);
// a character the code page lacks all the same is written as "?", never as
// a look-alike of a best-fit table, and never turns the whole file into
// another encoding.
std::string FileOfText(std::string_view text);

}  // namespace korvel::platform
