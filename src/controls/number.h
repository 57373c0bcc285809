// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers as the windows and the settings file write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel::controls {

// Reads a whole number in one of two shapes, with nothing after the digits:
// leading blanks, an optional sign and decimal digits within the signed
// 32-bit range; or leading blanks, "$" and up to eight hexadecimal digits
// (after leading zeros), taken as a 32-bit pattern, so "$FFFFFFFF" is -1.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace korvel::controls
