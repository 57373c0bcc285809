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

// A stored password that could not be unsealed. It is written back as it
// was while its field still shows what it showed after reading, so that the
// password returns once its key can be used again.
struct KeptPassword {
  std::string sealed;      // the value as it stood in the file
  std::string field_text;  // the field's text when reading ended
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
