#include "settings/reader.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "controls/number.h"
#include "settings/file_io.h"

namespace korvel::settings {
namespace {

using controls::CheckBox;
using controls::Colour;
using controls::Control;
using controls::RadioButton;

// What the reader works on, and what it has to tell when it is done.
struct Target {
  core::OptionSet& options;
  controls::Control& label3;
  const platform::Sealer& sealer;
  ReadResult result;
  // The key of each password that could not be unsealed, with the reason.
  std::map<std::string_view, std::string> unsealed_failures;
};

void MakeLive(Control& control) {
  control.SetEnabled(true);
  control.SetColour(Colour::clWindow);
}

void Grey(Control& control) {
  control.SetEnabled(false);
  control.SetColour(Colour::clActiveBorder);
}

enum class Flag { kInvalid, kOff, kOn };

// Any valid number other than 0 turns the box on.
Flag SetByRuleN(CheckBox& box, std::string_view value) {
  const auto number = controls::ParseInteger(value);
  if (!number) return Flag::kInvalid;
  box.SetChecked(*number != 0);
  return *number != 0 ? Flag::kOn : Flag::kOff;
}

// Only 1 turns the box on; any other valid number turns it off.
Flag ReadRule1(std::string_view value) {
  const auto number = controls::ParseInteger(value);
  if (!number) return Flag::kInvalid;
  return *number == 1 ? Flag::kOn : Flag::kOff;
}

template <class Box>
Flag SetByRule1(Box& box, std::string_view value) {
  const Flag flag = ReadRule1(value);
  if (flag != Flag::kInvalid) box.SetChecked(flag == Flag::kOn);
  return flag;
}

void SetNumber(controls::SpinEdit& spin, std::string_view value) {
  if (const auto number = controls::ParseInteger(value)) spin.SetValue(*number);
}

void SetText(controls::Edit& edit, std::string_view value) {
  if (!value.empty()) edit.SetText(std::string(value));
}

void SetPassword(Target& t, std::string_view key, controls::Edit& edit,
                 std::string_view value) {
  if (value.empty()) return;
  if (!platform::IsSealed(value)) {
    edit.SetText(std::string(value));
    t.unsealed_failures.erase(key);
    return;
  }
  std::string plain;
  if (platform::Status failed = t.sealer.Unseal(value, &plain)) {
    t.unsealed_failures[key] = failed->text;
    return;
  }
  edit.SetText(std::move(plain));
  t.unsealed_failures.erase(key);
}

void SetDownloadFolderMode(Target& t, std::string_view value) {
  core::OptionSet& o = t.options;
  if (SetByRule1(o.downdir, value) != Flag::kOn) return;
  o.continue_exist.SetEnabled(false);
  o.include_subdirs.SetEnabled(true);
  if (o.include_subdirs.checked()) {
    t.label3.SetEnabled(true);
    MakeLive(o.recurse);
  }
  o.only_types.SetEnabled(true);
  o.no_types.SetEnabled(true);
  MakeLive(o.string_only_types);
  MakeLive(o.string_no_types);
}

using Apply = void (*)(Target&, std::string_view value);

struct KeyRule {
  std::string_view key;
  Apply apply;
};

// clang-format off
constexpr std::array kKeyRules = {
    KeyRule{"save_window_pos", [](Target& t, std::string_view v) {
      if (controls::ParseInteger(v) == 0) {
        t.options.save_window_pos.SetChecked(false);
      }
    }},
    KeyRule{"top", [](Target& t, std::string_view v) {
      if (const auto n = controls::ParseInteger(v)) t.options.top.Set(*n);
    }},
    KeyRule{"left", [](Target& t, std::string_view v) {
      if (const auto n = controls::ParseInteger(v)) t.options.left.Set(*n);
    }},
    KeyRule{"save_log", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.save_log, v);
    }},
    KeyRule{"log_dir", [](Target& t, std::string_view v) {
      if (v == "wget") t.options.log_dir.wget.SetChecked(true);
    }},
    KeyRule{"save_options", [](Target& t, std::string_view v) {
      if (SetByRuleN(t.options.save_options, v) == Flag::kOff) {
        t.options.save_window_pos.SetEnabled(false);
      }
    }},
    KeyRule{"save_links", [](Target& t, std::string_view v) {
      if (SetByRuleN(t.options.save_links, v) == Flag::kOff) {
        Grey(t.options.num_of_saved_links);
      }
    }},
    KeyRule{"num_of_saved_links", [](Target& t, std::string_view v) {
      const auto n = controls::ParseInteger(v);
      if (!n) return;
      t.options.num_of_saved_links.SetValue(*n);
      t.result.url_history_limit =
          static_cast<std::uint16_t>(static_cast<std::uint32_t>(*n));
    }},
    KeyRule{"downfile", [](Target& t, std::string_view v) {
      SetByRule1(t.options.downfile, v);
    }},
    KeyRule{"downdir", SetDownloadFolderMode},
    KeyRule{"continue_exist", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.continue_exist, v);
    }},
    KeyRule{"run_wget_minimize", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.run_wget_minimize, v);
    }},
    KeyRule{"include_subdirs", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.include_subdirs, v);
    }},
    KeyRule{"def_proxy", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.def_proxy, v);
    }},
    KeyRule{"recurse", [](Target& t, std::string_view v) {
      SetNumber(t.options.recurse, v);
    }},
    KeyRule{"enable_http_passw", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.enable_http_passw, v) == Flag::kOn) {
        MakeLive(t.options.http_login);
        MakeLive(t.options.http_passw);
      }
    }},
    KeyRule{"enable_proxy_passw", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.enable_proxy_passw, v) == Flag::kOn) {
        MakeLive(t.options.proxy_login);
        MakeLive(t.options.proxy_passw);
      }
    }},
    KeyRule{"passive_connect", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.passive_connect, v);
    }},
    KeyRule{"no_local_links", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.no_local_links, v);
    }},
    KeyRule{"http_login", [](Target& t, std::string_view v) {
      SetText(t.options.http_login, v);
    }},
    KeyRule{"proxy_login", [](Target& t, std::string_view v) {
      SetText(t.options.proxy_login, v);
    }},
    KeyRule{"http_passw", [](Target& t, std::string_view v) {
      SetPassword(t, "http_passw", t.options.http_passw, v);
    }},
    KeyRule{"proxy_passw", [](Target& t, std::string_view v) {
      SetPassword(t, "proxy_passw", t.options.proxy_passw, v);
    }},
    KeyRule{"user_connects_number", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.user_connects_number, v) == Flag::kOn) {
        MakeLive(t.options.connects_number);
      }
    }},
    KeyRule{"user_wait_time", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.user_wait_time, v) == Flag::kOn) {
        MakeLive(t.options.wait_time);
      }
    }},
    KeyRule{"user_quote", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.user_quote, v) == Flag::kOn) {
        MakeLive(t.options.quote);
      }
    }},
    KeyRule{"connects_number", [](Target& t, std::string_view v) {
      SetNumber(t.options.connects_number, v);
    }},
    KeyRule{"wait_time", [](Target& t, std::string_view v) {
      SetNumber(t.options.wait_time, v);
    }},
    KeyRule{"quote", [](Target& t, std::string_view v) {
      SetNumber(t.options.quote, v);
    }},
    KeyRule{"only_types", [](Target& t, std::string_view v) {
      core::OptionSet& o = t.options;
      if (SetByRule1(o.only_types, v) != Flag::kOn) return;
      MakeLive(o.string_only_types);
      o.no_types.SetChecked(false);
      Grey(o.string_no_types);
    }},
    KeyRule{"no_types", [](Target& t, std::string_view v) {
      core::OptionSet& o = t.options;
      if (SetByRule1(o.no_types, v) != Flag::kOn) return;
      MakeLive(o.string_no_types);
      o.only_types.SetChecked(false);
      Grey(o.string_only_types);
    }},
    KeyRule{"string_only_types", [](Target& t, std::string_view v) {
      SetText(t.options.string_only_types, v);
    }},
    KeyRule{"string_no_types", [](Target& t, std::string_view v) {
      SetText(t.options.string_no_types, v);
    }},
    KeyRule{"no_local_subdirs", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.no_local_subdirs, v) == Flag::kOn) {
        t.options.always_create_dirs.SetEnabled(false);
      }
    }},
    KeyRule{"always_create_dirs", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.always_create_dirs, v) == Flag::kOn) {
        t.options.no_local_subdirs.SetEnabled(false);
      }
    }},
    KeyRule{"no_sitename_dirs", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.no_sitename_dirs, v);
    }},
    KeyRule{"absolute_links_convert", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.absolute_links_convert, v);
    }},
    KeyRule{"ignore_context-lenght", [](Target& t, std::string_view v) {
      SetByRuleN(t.options.ignore_context_lenght, v);
    }},
    KeyRule{"view_url_from_file", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.view_url_from_file, v) == Flag::kOn) {
        MakeLive(t.options.file_with_links);
      }
    }},
    KeyRule{"user_agent", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.user_agent, v) == Flag::kOn) {
        MakeLive(t.options.name_user_agent);
      }
    }},
    KeyRule{"name_user_agent", [](Target& t, std::string_view v) {
      SetText(t.options.name_user_agent, v);
    }},
    KeyRule{"commandstring_file", [](Target& t, std::string_view v) {
      SetText(t.options.commandstring_file, v);
    }},
    KeyRule{"file_with_links", [](Target& t, std::string_view v) {
      SetText(t.options.file_with_links, v);
    }},
    KeyRule{"show_hint", [](Target& t, std::string_view v) {
      if (SetByRuleN(t.options.show_hint, v) == Flag::kOff) {
        t.options.window.SetShowHint(false);
      }
    }},
    KeyRule{"save_command", [](Target& t, std::string_view v) {
      if (SetByRule1(t.options.save_command, v) == Flag::kOn) {
        t.options.commandstring_file.SetColour(Colour::clWindow);
      }
    }},
};
// clang-format on

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// Splits a line at its first "=". The column of that "=", counted from 1, is
// kept in one byte, as the file's first readers kept it: after 255
// characters the split wraps round to the line's start.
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
  for (const KeyRule& rule : kKeyRules) {
    if (rule.key == key_line->key) rule.apply(t, key_line->value);
  }
}

// A line ends at CR or CR LF; a lone LF belongs to the line. Ctrl-Z ends the
// file.
template <class Handle>
void ForEachLine(std::string_view bytes, Handle handle) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  while (!bytes.empty()) {
    const auto end = bytes.find('\r');
    handle(bytes.substr(0, end));
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    if (bytes.starts_with('\n')) bytes.remove_prefix(1);
  }
}

// One message for both passwords; when both failed for the same reason (a
// key that cannot be used), the reason is given once.
platform::Status UnsealedPasswordsMessage(
    const std::map<std::string_view, std::string>& failures) {
  if (failures.empty()) return std::nullopt;
  const auto http = failures.find("http_passw");
  const auto proxy = failures.find("proxy_passw");
  std::string text;
  if (http != failures.end() && proxy != failures.end()) {
    text = "Не удалось расшифровать сохранённые пароли.\n";
    if (http->second == proxy->second) {
      text += "Пароли для HTTP и для прокси: " + http->second + "\n";
    } else {
      text += "Пароль для HTTP: " + http->second + "\n";
      text += "Пароль для прокси: " + proxy->second + "\n";
    }
    text += "Введите их заново на странице \"HTTP, FTP\".";
  } else {
    text = "Не удалось расшифровать сохранённый пароль.\n";
    text += http != failures.end() ? "Пароль для HTTP: " + http->second
                                   : "Пароль для прокси: " + proxy->second;
    text += "\nВведите его заново на странице \"HTTP, FTP\".";
  }
  return platform::Error{0, std::move(text)};
}

ReadResult ReadFailed(platform::Status error) {
  ReadResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

ReadResult ApplySettings(std::string_view bytes, core::OptionSet& options,
                         const platform::Sealer& sealer) {
  Target target{
      options, options.window.Get<controls::Label>("Label3"), sealer, {}, {}};
  ForEachLine(bytes, [&](std::string_view line) { ApplyLine(target, line); });
  target.result.password_error =
      UnsealedPasswordsMessage(target.unsealed_failures);
  return target.result;
}

ReadResult ReadSettings(const std::filesystem::path& path,
                        core::OptionSet& options,
                        const platform::Sealer& sealer) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return ReadFailed(platform::IoError(errno));
  }
  if (!S_ISREG(st.st_mode)) return {};
  std::string bytes;
  if (platform::Status failed = ReadWholeFile(path, &bytes)) {
    return ReadFailed(std::move(failed));
  }
  return ApplySettings(bytes, options, sealer);
}

}  // namespace korvel::settings
