// SPDX-License-Identifier: GPL-3.0-or-later
// The sealer of a POSIX system: libsodium's secretbox under a random key of
// the user's own, kept in a file that only that user may read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/seal.h"

namespace korvel::platform {

// The sealed value is kSealMark, then base64 of the random nonce followed
// by the ciphertext of the padded password.
class SodiumSealer final : public Sealer {
 public:
  // The key file and its folder are created on first need, the file 0600 and
  // the folder 0700. The key must never lie beside a portable korvel.ini, or
  // a copy of that folder would carry the key along with the passwords.
  explicit SodiumSealer(std::filesystem::path key_path);

  const std::filesystem::path& key_path() const { return key_path_; }

  // Creates the key when there is none yet.
  Status Seal(std::string_view plain, std::string* sealed) const override;

  // Never creates a key. A key that another user owns, that others may
  // read or write, or that is not 32 bytes is refused (kReadKey with
  // kNotOwned, kOpenToOthers, kDamaged), as is anything else in its place
  // (kNotARegularFile).
  Status Unseal(std::string_view sealed, std::string* plain) const override;

 private:
  std::filesystem::path key_path_;
};

}  // namespace korvel::platform
