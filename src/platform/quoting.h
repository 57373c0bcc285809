// SPDX-License-Identifier: GPL-3.0-or-later
// Arguments in one line of text, under the Windows command-line rules that
// wget's parameter text has always followed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

enum class Quotes { kWhenNeeded, kAlways };

// An argument without blanks (space, tab) and double quotes comes back
// unchanged, unless quotes are asked for always. Any other is enclosed in
// double quotes; an inner quote gets a backslash before it, and a run of
// backslashes before an inner quote or the closing quote is doubled.
std::string QuoteArgument(std::string_view argument,
                          Quotes quotes = Quotes::kWhenNeeded);

// Splits a line into arguments: the exact inverse of QuoteArgument joined
// with blanks. Blanks outside quotes separate arguments; 2n backslashes
// before a quote give n backslashes and the quote opens or closes a quoted
// part, 2n+1 give n backslashes and a literal quote; other backslashes are
// literal; two quotes inside a quoted part give one literal quote.
std::vector<std::string> SplitArguments(std::string_view line);

// Characters (UTF-8 code points) in a text; a byte that starts no valid
// sequence counts as one character.
std::size_t CountCharacters(std::string_view text);

}  // namespace korvel::platform
