// SPDX-License-Identifier: GPL-3.0-or-later
// Sealing of the passwords that korvel.ini keeps: only the user account that
// sealed a password can recover it. Each system has its own sealer; the
// sealed values are marked, so that any of them tells a sealed value from a
// plain one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/paths.h"

namespace korvel::platform {

// A sealed value is one line of printable text that begins with a mark.
// Values of the earlier mark, sealed without padding, still unseal. A value
// without a mark is a plain one. Every system knows the marks of the
// others, so that a korvel.ini carried over keeps a sealed password sealed:
// only its own system can open it.
inline constexpr std::string_view kSealMark = "sealed:v2:";
inline constexpr std::string_view kUnpaddedSealMark = "sealed:v1:";
// Windows's: sealed by the system's data protection for the user.
inline constexpr std::string_view kWindowsSealMark = "sealed:dpapi:";
// Passwords are padded to a multiple of this many bytes before they are
// sealed, so that the line's length tells nothing of a password shorter
// than a block.
inline constexpr std::size_t kSealBlock = 128;

bool IsSealed(std::string_view value);

class Sealer {
 public:
  virtual ~Sealer() = default;

  // Seals `plain` into `sealed` for the user, making what sealing needs
  // (a key) on first need. Errors are of the operations kSeal, kReadKey and
  // kCreateKey.
  virtual Status Seal(std::string_view plain, std::string* sealed) const = 0;

  // Recovers into `plain` what Seal made for this user. Fails for a value
  // sealed for another user or damaged (kUnseal, kDamaged), and when what
  // unsealing needs is missing or unusable (kReadKey); never makes
  // anything.
  virtual Status Unseal(std::string_view sealed, std::string* plain) const = 0;
};

// The running system's sealer for the user.
std::unique_ptr<Sealer> UserSealer(const EnvironmentLookup& environment);

}  // namespace korvel::platform
