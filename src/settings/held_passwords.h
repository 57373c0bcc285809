// SPDX-License-Identifier: GPL-3.0-or-later
// The passwords that korvel.ini keeps sealed, held as stored from the start
// until one is needed. Unsealing reads the user's key (on Windows it loads
// the system's data protection), which a run that never needs a password
// does without, and a password never unsealed goes back to the file as it
// came, byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "controls/text.h"
#include "core/option_set.h"
#include "platform/error.h"
#include "platform/seal.h"
#include "settings/format.h"

namespace korvel::settings {

// The held passwords that could not be unsealed, each with why.
struct UnsealFailure {
  std::optional<platform::Error> http_passw;
  std::optional<platform::Error> proxy_passw;

  friend bool operator==(const UnsealFailure&, const UnsealFailure&) = default;
};

// While a password is held its field keeps what it showed before (its
// design value); the stored password stands as long as the field shows
// that. A text put into the field (the user's) replaces it.
class HeldPasswords {
 public:
  HeldPasswords(core::OptionSet& options, const platform::Sealer& sealer);
  HeldPasswords(const HeldPasswords&) = delete;
  HeldPasswords& operator=(const HeldPasswords&) = delete;

  // Holds the sealed values that reading found, in place of any held.
  void Hold(const StoredPasswords& stored);

  // Whether the password of the field (http_passw or proxy_passw) is held
  // and no unsealing has been tried yet.
  bool Untried(core::Field password) const;

  // Unseals each of these passwords that its field still holds sealed, into
  // the field. One that cannot be unsealed empties its field, stays held
  // and is named in the result with why; every need tries it again.
  std::optional<UnsealFailure> Unseal(std::span<const core::Field> passwords);

  // For the writer: each held password, written back as stored while its
  // field shows what it showed when the password was held, unsealed or
  // found unusable.
  KeptPasswords Kept() const;

 private:
  enum class State { kSealed, kUnusable, kUnsealed };
  struct Held {
    std::string sealed;
    std::string field_text;
    State state = State::kSealed;
  };
  struct Slot {
    controls::Edit& field;
    std::optional<Held> held;
  };

  // http_passw's, then proxy_passw's.
  static std::size_t IndexOf(core::Field password);
  platform::Status UnsealInto(Slot& slot);

  const platform::Sealer& sealer_;
  std::array<Slot, 2> slots_;
};

}  // namespace korvel::settings
