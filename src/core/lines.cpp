// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lines.h"

namespace korvel::core {

namespace {
constexpr std::string_view kLineEnds = "\r\n";
}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find_first_of(kLineEnds);
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && text.substr(end + 1, 1) == "\n";
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of(kLineEnds));
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(kLineEnds) != std::string_view::npos;
}

std::string_view FirstListedUri(std::string_view uri_list) {
  for (const std::string_view line : SplitLines(uri_list)) {
    if (!line.empty() && !line.starts_with('#')) return line;
  }
  return {};
}

}  // namespace korvel::core
