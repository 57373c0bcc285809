// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "controls/number.h"
#include "core/lines.h"
#include "platform/seal.h"

namespace korvel::settings {
namespace {

using core::FieldKind;
using core::FlagRule;
using core::OptionField;

// What the reader works on, and what it has to tell when it is done.
struct Target {
  core::OptionSet& options;
  const LineApplied& applied;
  ReadResult result;
};

// The state a flag line asks for; nothing for an invalid number, and for a
// value that leaves the flag alone.
std::optional<bool> FlagState(FlagRule rule, std::string_view value) {
  const auto number = controls::ParseInteger(value);
  if (!number) return std::nullopt;
  switch (rule) {
    case FlagRule::kAnyNonZero:
      return *number != 0;
    case FlagRule::kOnlyOne:
      return *number == 1;
    case FlagRule::kOnlyZero:
      if (*number == 0) return false;
      break;
    case FlagRule::kNone:
      break;
  }
  return std::nullopt;
}

// A sealed value stays as stored and the field keeps what it shows; a
// plain value is the password, and withdraws a sealed one read before.
void SetPassword(Target& t, core::Field field, controls::Edit& edit,
                 std::string_view value) {
  StoredPasswords& sealed = t.result.sealed_passwords;
  std::optional<std::string>& stored =
      field == core::Field::http_passw ? sealed.http_passw : sealed.proxy_passw;
  if (platform::IsSealed(value)) {
    stored = std::string(value);
    return;
  }
  edit.SetText(std::string(value));
  stored.reset();
}

// Each kind of field takes its line in its own way. A flag or a choice
// returns the state the line asked for.
template <class TwoState>
std::optional<bool> SetState(const OptionField& field, TwoState& button,
                             std::string_view value) {
  const auto on = FlagState(field.stored.rule, value);
  if (on) button.SetChecked(*on);
  return on;
}

std::optional<bool> Apply(Target&, const OptionField& field,
                          controls::CheckBox& box, std::string_view value) {
  return SetState(field, box, value);
}

std::optional<bool> Apply(Target&, const OptionField& field,
                          controls::RadioButton& radio,
                          std::string_view value) {
  return SetState(field, radio, value);
}

// Only the exact word "wget" chooses; the other button is never chosen from
// the file.
std::optional<bool> Apply(Target&, const OptionField&, core::LogDirChoice& dir,
                          std::string_view value) {
  if (value != core::LogDirWord(core::LogDir::kWget)) return std::nullopt;
  dir.wget.SetChecked(true);
  return true;
}

std::optional<bool> Apply(Target& t, const OptionField& field,
                          controls::SpinEdit& spin, std::string_view value) {
  if (const auto number = controls::ParseInteger(value)) {
    spin.SetValue(*number);
    // The URL history's limit is the number as stored, unclamped.
    if (field.id == core::Field::num_of_saved_links) {
      t.result.url_history_limit =
          static_cast<std::uint16_t>(static_cast<std::uint32_t>(*number));
    }
  }
  return std::nullopt;
}

std::optional<bool> Apply(Target&, const OptionField&, core::WindowEdge& edge,
                          std::string_view value) {
  if (const auto number = controls::ParseInteger(value)) edge.Set(*number);
  return std::nullopt;
}

// An empty text leaves the field as it is.
std::optional<bool> Apply(Target& t, const OptionField& field,
                          controls::Edit& edit, std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (field.kind == FieldKind::kPassword) {
    SetPassword(t, field.id, edit, value);
  } else {
    edit.SetText(std::string(value));
  }
  return std::nullopt;
}

std::optional<bool> Apply(Target&, const OptionField&, core::Availability&,
                          std::string_view) {
  return std::nullopt;  // kept in no line
}

void ApplyKey(Target& t, const OptionField& field, std::string_view value) {
  const std::optional<bool> on =
      std::visit([&](auto* handle) { return Apply(t, field, *handle, value); },
                 t.options.HandleOf(field.id));
  if (on && t.applied) t.applied(field.id, *on);
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// Splits a line at its first "=". The column of that "=", counted from 1, is
// kept in one byte, as it always has been: after 255 characters the split
// wraps round to the line's start.
std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  if (line.empty() || line[0] == ' ' || line[0] == '[' || line[0] == ';') {
    return std::nullopt;
  }
  const auto equals = line.find('=');
  const auto column = static_cast<std::uint8_t>(
      equals == std::string_view::npos ? 0 : equals + 1);
  if (column <= 1) return std::nullopt;
  return KeyLine{line.substr(0, column - 1), line.substr(column)};
}

void ApplyLine(Target& t, std::string_view line) {
  const auto key_line = SplitKeyLine(line);
  if (!key_line) return;
  if (const OptionField* field = core::FindFieldByKey(key_line->key)) {
    ApplyKey(t, *field, key_line->value);
  }
}

// A line ends at CR LF, CR or LF, so that a file saved by any editor reads
// line by line. Ctrl-Z ends the file.
std::vector<std::string_view> SettingsLines(std::string_view bytes) {
  return core::SplitLines(bytes.substr(0, bytes.find('\x1a')));
}

ReadResult ReadFailed(platform::Status error) {
  ReadResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

ReadResult ApplySettings(std::string_view bytes, core::OptionSet& options,
                         const LineApplied& applied) {
  Target target{options, applied, {}};
  for (std::string_view line : SettingsLines(bytes)) ApplyLine(target, line);
  return target.result;
}

ReadResult ReadSettings(const std::filesystem::path& path,
                        core::OptionSet& options, const LineApplied& applied,
                        const platform::Files& files) {
  const platform::Result<std::string> content = files.Read(path);
  if (!content) {
    if (platform::IsNoFile(content.error())) return {};
    return ReadFailed(content.error());
  }
  return ApplySettings(*content, options, applied);
}

}  // namespace korvel::settings
