// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoting.h"

namespace korvel::platform {
namespace {

// Turns arguments into one line of text and back under rules where a backslash is special only
// before a double quote. QuoteArgument therefore holds back each run of backslashes until it sees
// what follows, and SplitArguments halves such a run again. CountCharacters stands apart and
// measures UTF-8 text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string QuoteArgument(std::string_view argument, Quotes quotes) {
  if (quotes == Quotes::kWhenNeeded &&
      argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // One backslash before an inner quote becomes 1 * 2 + 1 = 3: two for itself and one for the
    // quote.
    if (c == '"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    std::string argument;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        std::size_t run = 0;
        while (i < n && line[i] == '\\') ++run, ++i;
        if (i < n && line[i] == '"') {
          argument.append(run / 2, '\\');
          // Three backslashes and a quote give one backslash and a literal quote. After an even
          // run the quote is left for the next pass, which opens or closes a quoted part.
          if (run % 2 == 1) {
            argument += '"';
            ++i;
          }
        } else {
          argument.append(run, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          argument += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += line[i++];
      }
    }
    // Added even when empty, so that "" in the line gives an empty argument.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    }
    if (length > 1) {
      std::size_t j = 1;
      while (j < length && i + j < text.size() &&
             (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) {
        ++j;
      }
      // A broken sequence advances by one byte only: E2 82 41 counts as three characters.
      if (j != length) length = 1;
    }
    i += length;
    ++count;
  }
  return count;
}

}  // namespace korvel::platform
