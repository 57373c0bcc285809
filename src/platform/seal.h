// SPDX-License-Identifier: GPL-3.0-or-later
// Sealing of the passwords that korvel.ini keeps: only the user account that
// sealed a password can recover it. libsodium's secretbox under a random key
// of the user's own, kept in a file that only that user may read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace korvel::platform {

// A sealed value is one line of printable text: a mark, then base64 of the
// random nonce followed by the ciphertext. Seal pads the password to a
// multiple of kSealBlock bytes first, so that the line's length tells
// nothing of a password shorter than a block. Values of the earlier mark,
// sealed without padding, still unseal. A value without a mark is a plain
// one.
inline constexpr std::string_view kSealMark = "sealed:v2:";
inline constexpr std::string_view kUnpaddedSealMark = "sealed:v1:";
inline constexpr std::size_t kSealBlock = 128;

bool IsSealed(std::string_view value);

class Sealer {
 public:
  // The key file and its folder are created on first need, the file 0600 and
  // the folder 0700. The key must never lie beside a portable korvel.ini, or
  // a copy of that folder would carry the key along with the passwords.
  explicit Sealer(std::filesystem::path key_path);

  const std::filesystem::path& key_path() const { return key_path_; }

  // Seals `plain` into `sealed`, creating the key when there is none yet.
  Status Seal(std::string_view plain, std::string* sealed) const;

  // Recovers into `plain` what Seal made under this key. Fails for a value
  // sealed under another key or damaged, and for a missing or unusable key;
  // never creates a key. The error texts are for the user.
  Status Unseal(std::string_view sealed, std::string* plain) const;

 private:
  std::filesystem::path key_path_;
};

}  // namespace korvel::platform
