// SPDX-License-Identifier: GPL-3.0-or-later
// The sealer of Windows: the system's data protection for the user
// (CryptProtectData), which only the same account can undo. Windows only.
#pragma once

#include <string>
#include <string_view>

#include "platform/seal.h"

namespace korvel::platform {

// The sealed value is kWindowsSealMark, then base64 of the protected blob
// of the padded password. Values of other systems' marks are values this
// sealer cannot open (kUnseal, kDamaged), as are another account's.
class DataProtectionSealer final : public Sealer {
 public:
  Status Seal(std::string_view plain, std::string* sealed) const override;
  Status Unseal(std::string_view sealed, std::string* plain) const override;
};

}  // namespace korvel::platform
