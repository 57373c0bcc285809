// SPDX-License-Identifier: GPL-3.0-or-later
// How the two passwords reach wget without appearing in any process's
// arguments, which every user can read. Korvel starts the small program
// korvel-wget in wget's place and hands it the passwords in its environment;
// korvel-wget clears them and starts wget with a startup file in memory that
// holds them. Header only: korvel-wget uses it without linking anything.
#pragma once

#include <string_view>

namespace korvel::platform {

// The program's name, beside Korvel's executable or in libexec/korvel/.
inline constexpr std::string_view kWgetLauncherName = "korvel-wget";

// The variables that carry the two passwords; wget reads neither.
inline constexpr std::string_view kHttpPasswordVariable =
    "KORVEL_WGET_HTTP_PASSWORD";
inline constexpr std::string_view kProxyPasswordVariable =
    "KORVEL_WGET_PROXY_PASSWORD";

// Whether wget reads the value back exactly from a startup file line
// "command = value": wget takes the line up to its line feed and trims
// ASCII white space from both ends, and knows no quoting.
inline bool IsStartupFileValue(std::string_view value) {
  constexpr std::string_view kTrimmed = " \t\n\v\f\r";
  if (value.find('\n') != std::string_view::npos) return false;
  if (value.find('\0') != std::string_view::npos) return false;
  return value.empty() || (kTrimmed.find(value.front()) == kTrimmed.npos &&
                           kTrimmed.find(value.back()) == kTrimmed.npos);
}

}  // namespace korvel::platform
