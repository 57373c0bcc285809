// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reader.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/number.h"
#include "controls/switching.h"
#include "core/lines.h"

namespace korvel::settings {
namespace {

using controls::Colour;
using controls::Control;
using core::FieldKind;

// What the reader works on, and what it has to tell when it is done.
struct Target {
  core::OptionSet& options;
  controls::Control& label3;
  const platform::Sealer& sealer;
  ReadResult result;
  // The key of each password that could not be unsealed, with the reason,
  // and with the stored value.
  std::map<std::string_view, platform::Error> unsealed_failures;
  std::map<std::string_view, std::string> unsealed_values;
};

// How a number sets a flag: any value but 0 turns it on (rule N), only 1
// turns it on (rule 1), or 0 turns it off and nothing turns it on.
enum class FlagRule { kNonZero, kOne, kZeroOnly };

constexpr std::array<std::string_view, 14> kRule1Keys = {"downfile",
                                                         "downdir",
                                                         "enable_http_passw",
                                                         "enable_proxy_passw",
                                                         "user_connects_number",
                                                         "user_wait_time",
                                                         "user_quote",
                                                         "only_types",
                                                         "no_types",
                                                         "no_local_subdirs",
                                                         "always_create_dirs",
                                                         "view_url_from_file",
                                                         "user_agent",
                                                         "save_command"};

FlagRule RuleOf(std::string_view key) {
  if (key == "save_window_pos") return FlagRule::kZeroOnly;
  for (std::string_view rule1 : kRule1Keys) {
    if (key == rule1) return FlagRule::kOne;
  }
  return FlagRule::kNonZero;
}

// The state a flag line asks for; nothing for an invalid number, and for a
// value that leaves the flag alone.
std::optional<bool> FlagState(std::string_view key, std::string_view value) {
  const auto number = controls::ParseInteger(value);
  if (!number) return std::nullopt;
  switch (RuleOf(key)) {
    case FlagRule::kNonZero:
      return *number != 0;
    case FlagRule::kOne:
      return *number == 1;
    case FlagRule::kZeroOnly:
      if (*number == 0) return false;
      break;
  }
  return std::nullopt;
}

void SetPassword(Target& t, std::string_view key, controls::Edit& edit,
                 std::string_view value) {
  std::string plain(value);
  if (platform::IsSealed(value)) {
    if (platform::Status failed = t.sealer.Unseal(value, &plain)) {
      t.unsealed_failures.insert_or_assign(key, *std::move(failed));
      t.unsealed_values[key] = std::string(value);
      return;
    }
  }
  edit.SetText(std::move(plain));
  t.unsealed_failures.erase(key);
  t.unsealed_values.erase(key);
}

void SetNumber(Target& t, const core::FieldSpec& field, std::int32_t number) {
  if (field.kind == FieldKind::kPosition) {
    (field.key == "top" ? t.options.top : t.options.left).Set(number);
    return;
  }
  t.options.window.Get<controls::SpinEdit>(std::string(field.control))
      .SetValue(number);
  if (field.key == "num_of_saved_links") {
    t.result.url_history_limit =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(number));
  }
}

// Sets the key's field through its control. Returns the state a flag or
// radio button line asked for, for the effects below.
std::optional<bool> SetField(Target& t, const core::FieldSpec& field,
                             std::string_view value) {
  controls::Form& window = t.options.window;
  const std::string control(field.control);
  switch (field.kind) {
    case FieldKind::kFlag: {
      const auto on = FlagState(field.key, value);
      if (on) window.Get<controls::CheckBox>(control).SetChecked(*on);
      return on;
    }
    case FieldKind::kChoice: {
      // `log_dir`: only the exact word "wget" chooses; the other button is
      // never chosen from the file.
      const auto on =
          field.key == "log_dir"
              ? (value == "wget" ? std::optional(true) : std::nullopt)
              : FlagState(field.key, value);
      if (on) window.Get<controls::RadioButton>(control).SetChecked(*on);
      return on;
    }
    case FieldKind::kInteger:
    case FieldKind::kPosition:
      if (const auto number = controls::ParseInteger(value)) {
        SetNumber(t, field, *number);
      }
      break;
    case FieldKind::kText:
      if (!value.empty()) {
        window.Get<controls::Edit>(control).SetText(std::string(value));
      }
      break;
    case FieldKind::kPassword:
      if (!value.empty()) {
        SetPassword(t, field.key, window.Get<controls::Edit>(control), value);
      }
      break;
  }
  return std::nullopt;
}

void ChooseFolderMode(Target& t) {
  core::OptionSet& o = t.options;
  o.continue_exist.SetEnabled(false);
  o.include_subdirs.SetEnabled(true);
  if (o.include_subdirs.checked()) {
    t.label3.SetEnabled(true);
    controls::MakeLive(o.recurse);
  }
  o.only_types.SetEnabled(true);
  o.no_types.SetEnabled(true);
  controls::MakeLive(o.string_only_types);
  controls::MakeLive(o.string_no_types);
}

// What a flag line does beyond its field, after the field's click rule and
// whether or not the field changed.
struct Effect {
  std::string_view key;
  bool when_on;
  void (*apply)(Target&);
};

// clang-format off
constexpr std::array kEffects = {
    Effect{"save_options", false, [](Target& t) {
      t.options.save_window_pos.SetEnabled(false);
    }},
    Effect{"save_links", false, [](Target& t) {
      controls::Grey(t.options.num_of_saved_links);
    }},
    Effect{"show_hint", false, [](Target& t) {
      t.options.window.SetShowHint(false);
    }},
    Effect{"downdir", true, ChooseFolderMode},
    Effect{"enable_http_passw", true, [](Target& t) {
      controls::MakeLive(t.options.http_login);
      controls::MakeLive(t.options.http_passw);
    }},
    Effect{"enable_proxy_passw", true, [](Target& t) {
      controls::MakeLive(t.options.proxy_login);
      controls::MakeLive(t.options.proxy_passw);
    }},
    Effect{"user_connects_number", true, [](Target& t) {
      controls::MakeLive(t.options.connects_number);
    }},
    Effect{"user_wait_time", true, [](Target& t) {
      controls::MakeLive(t.options.wait_time);
    }},
    Effect{"user_quote", true, [](Target& t) {
      controls::MakeLive(t.options.quote);
    }},
    Effect{"only_types", true, [](Target& t) {
      controls::MakeLive(t.options.string_only_types);
      t.options.no_types.SetChecked(false);
      controls::Grey(t.options.string_no_types);
    }},
    Effect{"no_types", true, [](Target& t) {
      controls::MakeLive(t.options.string_no_types);
      t.options.only_types.SetChecked(false);
      controls::Grey(t.options.string_only_types);
    }},
    Effect{"no_local_subdirs", true, [](Target& t) {
      t.options.always_create_dirs.SetEnabled(false);
    }},
    Effect{"always_create_dirs", true, [](Target& t) {
      t.options.no_local_subdirs.SetEnabled(false);
    }},
    Effect{"view_url_from_file", true, [](Target& t) {
      controls::MakeLive(t.options.file_with_links);
    }},
    Effect{"user_agent", true, [](Target& t) {
      controls::MakeLive(t.options.name_user_agent);
    }},
    Effect{"save_command", true, [](Target& t) {
      t.options.commandstring_file.SetColour(Colour::clWindow);
    }},
};
// clang-format on

void ApplyKey(Target& t, const core::FieldSpec& field, std::string_view value) {
  const std::optional<bool> on = SetField(t, field, value);
  if (!on) return;
  for (const Effect& effect : kEffects) {
    if (effect.key == field.key && effect.when_on == *on) effect.apply(t);
  }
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
  if (const core::FieldSpec* field = core::FindFieldByKey(key_line->key)) {
    ApplyKey(t, *field, key_line->value);
  }
}

// A line ends at CR LF, CR or LF, so that a file saved by any editor reads
// line by line. Ctrl-Z ends the file.
std::vector<std::string_view> SettingsLines(std::string_view bytes) {
  return core::SplitLines(bytes.substr(0, bytes.find('\x1a')));
}

std::optional<UnsealFailure> UnsealFailureOf(
    const std::map<std::string_view, platform::Error>& failures) {
  if (failures.empty()) return std::nullopt;
  const auto find = [&](std::string_view key) {
    const auto found = failures.find(key);
    return found == failures.end() ? std::nullopt
                                   : std::optional(found->second);
  };
  return UnsealFailure{find("http_passw"), find("proxy_passw")};
}

ReadResult ReadFailed(platform::Status error) {
  ReadResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

ReadResult ApplySettings(std::string_view bytes, core::OptionSet& options,
                         const platform::Sealer& sealer) {
  Target target{options, options.window.Get<controls::Label>("Label3"),
                sealer,  {},
                {},      {}};
  for (std::string_view line : SettingsLines(bytes)) ApplyLine(target, line);
  target.result.password_error = UnsealFailureOf(target.unsealed_failures);
  const auto keep = [&](std::string_view key, const controls::Edit& field) {
    const auto stored = target.unsealed_values.find(key);
    if (stored == target.unsealed_values.end())
      return std::optional<KeptPassword>();
    return std::optional<KeptPassword>(
        KeptPassword{stored->second, field.text()});
  };
  target.result.kept_passwords = {keep("http_passw", options.http_passw),
                                  keep("proxy_passw", options.proxy_passw)};
  return target.result;
}

ReadResult ReadSettings(const std::filesystem::path& path,
                        core::OptionSet& options,
                        const platform::Sealer& sealer,
                        const platform::Files& files) {
  const platform::Result<std::string> content = files.Read(path);
  if (!content) {
    if (platform::IsNoFile(content.error())) return {};
    return ReadFailed(content.error());
  }
  return ApplySettings(*content, options, sealer);
}

}  // namespace korvel::settings
