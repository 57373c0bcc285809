// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the main window. Each field is named after its settings key
// and is the present state of one control: nothing else holds a copy.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "core/option_values.h"

namespace korvel::core {

enum class FieldKind { kFlag, kChoice, kInteger, kText, kPassword, kPosition };

// One field of the option set: its control and its design-time state.
struct FieldSpec {
  std::string_view field;  // "ignore_context_lenght"
  std::string_view key;    // "ignore_context-lenght"; empty for no key
  FieldKind kind;
  std::string_view control;  // "CheckBox16"
  std::string_view design;   // "1" or "0", a number or a text
  bool available;            // enabled at design time
  controls::Colour colour = controls::Colour::clWindow;
  std::int32_t min = 0;
  std::int32_t max = 0;
};

// The fields in the order of the option pages.
std::span<const FieldSpec> FieldSpecs();
const FieldSpec* FindFieldByKey(std::string_view key);

// `log_dir`: "wget" while RadioButton3 is on, "downloaddir" otherwise.
struct LogDirChoice {
  controls::RadioButton& wget;          // RadioButton3
  controls::RadioButton& download_dir;  // RadioButton4
  std::string_view Value() const {
    return wget.checked() ? "wget" : "downloaddir";
  }
};

// `top` and `left`: an edge of the main window itself.
struct WindowEdge {
  controls::Form& window;
  bool is_top;
  int Value() const { return is_top ? window.top() : window.left(); }
  void Set(int value) const;
};

class OptionSet {
 public:
  // Creates the option controls in the window, each with its name, design
  // value, availability and colour, and the two group boxes that make the
  // radio buttons choices. No handler runs.
  explicit OptionSet(controls::Form& window);

  OptionSet(const OptionSet&) = delete;
  OptionSet& operator=(const OptionSet&) = delete;

  // The values as they are now, for the composer.
  OptionValues Snapshot() const;

  controls::Form& window;

  controls::ComboBox& url;
  controls::RadioButton& downfile;
  controls::RadioButton& downdir;
  controls::CheckBox& continue_exist;
  controls::CheckBox& include_subdirs;
  controls::SpinEdit& recurse;
  controls::ComboBox& download_folder;
  controls::CheckBox& def_proxy;

  controls::CheckBox& enable_http_passw;
  controls::Edit& http_login;
  controls::Edit& http_passw;
  controls::CheckBox& passive_connect;
  controls::CheckBox& no_local_links;
  controls::CheckBox& enable_proxy_passw;
  controls::Edit& proxy_login;
  controls::Edit& proxy_passw;

  controls::CheckBox& user_connects_number;
  controls::SpinEdit& connects_number;
  controls::CheckBox& user_wait_time;
  controls::SpinEdit& wait_time;
  controls::CheckBox& user_quote;
  controls::SpinEdit& quote;
  controls::CheckBox& only_types;
  controls::Edit& string_only_types;
  controls::CheckBox& no_types;
  controls::Edit& string_no_types;
  controls::CheckBox& view_url_from_file;
  controls::ComboBox& file_with_links;

  controls::CheckBox& no_sitename_dirs;
  controls::CheckBox& no_local_subdirs;
  controls::CheckBox& always_create_dirs;
  controls::CheckBox& absolute_links_convert;
  controls::CheckBox& user_agent;
  controls::Edit& name_user_agent;
  controls::CheckBox& ignore_context_lenght;
  controls::CheckBox& save_command;
  controls::Edit& commandstring_file;

  controls::CheckBox& save_options;
  controls::CheckBox& save_window_pos;
  controls::CheckBox& show_hint;
  controls::CheckBox& save_links;
  controls::SpinEdit& num_of_saved_links;
  controls::CheckBox& save_log;
  LogDirChoice log_dir;
  controls::CheckBox& run_wget_minimize;

  WindowEdge top;
  WindowEdge left;
};

}  // namespace korvel::core
