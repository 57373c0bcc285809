// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of korvel.ini as the program writes it: four comment lines, the
// window section, the options section, every line ended by CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/option_values.h"

namespace korvel::settings {

inline constexpr std::string_view kSettingsFileName = "korvel.ini";
inline constexpr std::string_view kLineEnd = "\r\n";

// The two password values as they stand in the file: sealed, or empty for an
// empty password. A password is never written in the clear.
struct SealedPasswords {
  std::string http_passw;
  std::string proxy_passw;
};

// The sealed values of the two passwords as the file stores them, where
// it stores one.
struct StoredPasswords {
  std::optional<std::string> http_passw;
  std::optional<std::string> proxy_passw;
};

// A stored password written back as it was, byte for byte, while its field
// still shows what it showed when the value was last held, unsealed or
// found unusable (HeldPasswords): so that a password never needed costs no
// sealing, and an unusable one returns once its key can be used again.
struct KeptPassword {
  std::string sealed;      // the value as it stood in the file
  std::string field_text;  // the field's text to compare with
};

struct KeptPasswords {
  std::optional<KeptPassword> http_passw;
  std::optional<KeptPassword> proxy_passw;
};

// The whole file for these values: 53 lines with the window position, 51
// without. The plain passwords in `values` are not looked at.
std::string FormatSettings(const core::OptionValues& values,
                           const SealedPasswords& passwords);

}  // namespace korvel::settings
