// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/held_passwords.h"

#include <stdexcept>
#include <utility>

namespace korvel::settings {

// The slots refer to the edit fields inside the options, so the options and the sealer must
// outlive this object. Slot order must match IndexOf.
HeldPasswords::HeldPasswords(core::OptionSet& options,
                             const platform::Sealer& sealer)
    : sealer_(sealer),
      slots_{Slot{options.http_passw, std::nullopt},
             Slot{options.proxy_passw, std::nullopt}} {}

std::size_t HeldPasswords::IndexOf(core::Field password) {
  switch (password) {
    case core::Field::http_passw:
      return 0;
    case core::Field::proxy_passw:
      return 1;
    default:
      throw std::logic_error("not a password field");
  }
}

// Call it after the settings are read: the text each field shows now becomes the mark by which a
// later edit is noticed.
void HeldPasswords::Hold(const StoredPasswords& stored) {
  const std::optional<std::string>* values[] = {&stored.http_passw,
                                                &stored.proxy_passw};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    // A password missing from the new values must not keep its old sealed one.
    slot.held.reset();
    if (*values[i]) slot.held = Held{**values[i], slot.field.text()};
  }
}

bool HeldPasswords::Untried(core::Field password) const {
  const Slot& slot = slots_[IndexOf(password)];
  return slot.held && slot.held->state == State::kSealed;
}

platform::Status HeldPasswords::UnsealInto(Slot& slot) {
  // An unusable password passes this test, so it is tried again.
  if (!slot.held || slot.held->state == State::kUnsealed) return std::nullopt;
  Held& held = *slot.held;
  // The user's text wins: the sealed value is dropped and the field is left alone.
  if (slot.field.text() != held.field_text) {
    slot.held.reset();  // typed anew
    return std::nullopt;
  }
  std::string plain;
  platform::Status failed = sealer_.Unseal(held.sealed, &plain);
  // An unusable password leaves the field empty rather than showing a
  // text that looks like the stored password.
  slot.field.SetText(failed ? std::string() : std::move(plain));
  // Read back from the field after the change, so that our own SetText is not taken for typing.
  // After a failure this is the empty text, and anything typed then replaces the held value.
  held.field_text = slot.field.text();
  held.state = failed ? State::kUnusable : State::kUnsealed;
  return failed;
}

std::optional<UnsealFailure> HeldPasswords::Unseal(
    std::span<const core::Field> passwords) {
  // Indexed like the slots; a password not asked for stays without an error.
  std::optional<platform::Error> failures[2];
  for (const core::Field password : passwords) {
    const std::size_t index = IndexOf(password);
    failures[index] = UnsealInto(slots_[index]);
  }
  if (!failures[0] && !failures[1]) return std::nullopt;
  return UnsealFailure{failures[0], failures[1]};
}

// Does not compare with the fields itself: a text typed since may still have its old value here,
// so the field text goes along for the writer to check.
KeptPasswords HeldPasswords::Kept() const {
  const auto kept = [](const Slot& slot) -> std::optional<KeptPassword> {
    if (!slot.held) return std::nullopt;
    return KeptPassword{slot.held->sealed, slot.held->field_text};
  };
  return KeptPasswords{kept(slots_[0]), kept(slots_[1])};
}

}  // namespace korvel::settings
