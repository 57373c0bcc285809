// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that the system's code page holds exactly. wget reads its command
// line in that code page, and a character it lacks would reach wget as a
// look-alike ("－" as "-", "＂" as a quote) or as "?"; so a text takes its
// final form as it enters a field, and the field shows, keeps, checks and
// hands on exactly what wget and the files receive.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace korvel::core {

// The text with "?" for each character the code page lacks (each byte
// that is no UTF-8 counting as one).
std::string TextInCodePage(std::string_view text,
                           const platform::CodePage& code_page);

// The URL with each character the code page lacks as its UTF-8 bytes,
// percent-encoded ("%EF%BC%8D"), as browsers send them: the address still
// leads where it did.
std::string UrlInCodePage(std::string_view url,
                          const platform::CodePage& code_page);

}  // namespace korvel::core
