// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of text as Korvel reads them everywhere: CR LF, a lone CR and a lone
// LF each end a line.
#pragma once

#include <string_view>
#include <vector>

namespace korvel::core {

// The lines of the text, without their line ends. A line end at the very
// end starts no further line, and an empty text has no line.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text up to its first line end: what a one-line field takes of a text
// that may have more lines. Blanks stay as they are.
std::string_view FirstLine(std::string_view text);

bool HasLineBreak(std::string_view text);

// The first URI of a text/uri-list: its first line that is neither empty
// nor a comment ("#..."); empty when it has none.
std::string_view FirstListedUri(std::string_view uri_list);

}  // namespace korvel::core
