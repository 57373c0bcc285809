// The layout of korvel.ini as the program writes it: four comment lines, the
// window section, the options section, every line ended by CR LF.
#pragma once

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

// The whole file for these values: 53 lines with the window position, 51
// without. The plain passwords in `values` are not looked at.
std::string FormatSettings(const core::OptionValues& values,
                           const SealedPasswords& passwords);

}  // namespace korvel::settings
