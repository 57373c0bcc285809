// SPDX-License-Identifier: GPL-3.0-or-later
// wget's parameter text, composed from the option values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/option_values.h"

namespace korvel::core {

// The most characters a parameter text may have.
inline constexpr std::size_t kParameterTextLimit = 512;

// What stands in the command log for each password value.
inline constexpr std::string_view kPasswordMask = "********";

enum class Passwords {
  kPlain,   // as typed: the text wget is given
  kMasked,  // each value replaced by kPasswordMask: the text the log shows
};

// The option arguments in their fixed order, each followed by one blank,
// then the URL, then " -P" and the folder unless the folder is the current
// folder marker. Every argument holding a text value is quoted as a whole.
// Masked, the two password values and the password of a login inside the
// URL ("http://user:********@host/") are replaced by kPasswordMask; an
// argument that needed quotes keeps them; every other character is the same
// as in the plain text.
std::string ComposeArguments(const OptionValues& options,
                             Passwords passwords = Passwords::kPlain);

// Where wget writes its log: "wget.log" in the current directory when the
// log goes to wget's folder or no folder is chosen, else inside the folder.
std::string WgetLogPath(const OptionValues& options);

}  // namespace korvel::core
