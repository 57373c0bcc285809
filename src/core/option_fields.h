// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the main window, one row each. A row says what kind of
// field the option is, its name, where korvel.ini keeps it, which control
// shows it and its design-time value; the option set's members, the plain
// values, the field table, the reader and the writer all follow from the
// rows. Where the control stands and its caption are the window's layout's
// (ui/main_window_layout.cpp), whether it is live the window's live inputs'
// (ui/live_inputs.cpp).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel::core {

// The folder text that means "no folder chosen: the current directory".
// Only the whole text, byte for byte, is the marker.
inline constexpr std::string_view kCurrentFolderMarker = "[текущая]";

// The design-time password text: a placeholder in e-mail form.
inline constexpr std::string_view kPasswordPlaceholder = "user@example.org";

// The sections of korvel.ini.
enum class Section { kNone, kWindow, kOptions };

// How a number in korvel.ini sets a flag: any value but 0 turns it on, only
// 1 turns it on, or 0 turns it off and nothing turns it on.
enum class FlagRule { kNone, kAnyNonZero, kOnlyOne, kOnlyZero };

// Where korvel.ini keeps a field: its section, its line there (from 1) and,
// for a flag, how the reader takes a number. The key is the field's name
// unless given.
struct Stored {
  Section section = Section::kNone;
  int line = 0;
  FlagRule rule = FlagRule::kNone;
  std::string_view key = "";
};

constexpr Stored NotStored() { return {}; }
constexpr Stored InWindow(int line, FlagRule rule = FlagRule::kNone) {
  return {Section::kWindow, line, rule};
}
constexpr Stored InOptions(int line, FlagRule rule = FlagRule::kNone,
                           std::string_view key = "") {
  return {Section::kOptions, line, rule, key};
}

// The control that shows a field: its name, the group box of a radio
// button, the second button of a choice of two, a spin box's range.
struct Shown {
  std::string_view name = "";
  std::string_view group = "";
  std::string_view second = "";
  std::int32_t min = 0;
  std::int32_t max = 0;
};

constexpr Shown By(std::string_view name) { return {name}; }
constexpr Shown ByRadio(std::string_view name, std::string_view group) {
  return {name, group};
}
constexpr Shown ByRadios(std::string_view first, std::string_view second,
                         std::string_view group) {
  return {first, group, second};
}
constexpr Shown BySpin(std::string_view name, std::int32_t min,
                       std::int32_t max) {
  return {name, "", "", min, max};
}
// `top` and `left`: the main window itself.
constexpr Shown ByTheWindow() { return {}; }

constexpr FlagRule kAnyNonZero = FlagRule::kAnyNonZero;
constexpr FlagRule kOnlyOne = FlagRule::kOnlyOne;
constexpr FlagRule kOnlyZero = FlagRule::kOnlyZero;

// The rows, in the order of the option pages. The kinds:
//   Flag      a check box: on or off
//   Choice    a radio button of a group box: on or off
//   Number    a spin box: a whole number within its range
//   Text      an edit box; Password one whose characters are masked
//   TextList  the text of an editable drop-down box
//   LogDir    two radio buttons: where wget's log goes
//   Edge      an edge of the main window: `top` or `left`
//   Available whether a check box is enabled, which the composer asks
// clang-format off
#define KORVEL_OPTION_FIELDS(ROW)                                                                                                           \
  /*  kind       field                   in korvel.ini                shown by                              design */                       \
  ROW(TextList,  url,                    NotStored(),                 By("UrlEdit"),                        "http://")                      \
  ROW(Choice,    downfile,               InOptions(7, kOnlyOne),      ByRadio("RadioButton1", "GroupBox1"), "1")                            \
  ROW(Choice,    downdir,                InOptions(8, kOnlyOne),      ByRadio("RadioButton2", "GroupBox1"), "0")                            \
  ROW(Flag,      continue_exist,         InOptions(9, kAnyNonZero),   By("CheckBox2"),                      "0")                            \
  ROW(Flag,      include_subdirs,        InOptions(10, kAnyNonZero),  By("CheckBox1"),                      "1")                            \
  ROW(Number,    recurse,                InOptions(12),               BySpin("SpinEdit1", 1, 100),          "5")                            \
  ROW(TextList,  download_folder,        NotStored(),                 By("ComboBox1"),                      kCurrentFolderMarker)           \
  ROW(Flag,      def_proxy,              InOptions(11, kAnyNonZero),  By("CheckBox5"),                      "1")                            \
  ROW(Flag,      enable_http_passw,      InOptions(13, kOnlyOne),     By("CheckBox13"),                     "0")                            \
  ROW(Text,      http_login,             InOptions(17),               By("Edit3"),                          "anonimous")                    \
  ROW(Password,  http_passw,             InOptions(19),               By("MaskEdit2"),                      kPasswordPlaceholder)           \
  ROW(Flag,      passive_connect,        InOptions(15, kAnyNonZero),  By("CheckBox18"),                     "0")                            \
  ROW(Flag,      no_local_links,         InOptions(16, kAnyNonZero),  By("CheckBox19"),                     "0")                            \
  ROW(Flag,      enable_proxy_passw,     InOptions(14, kOnlyOne),     By("CheckBox10"),                     "0")                            \
  ROW(Text,      proxy_login,            InOptions(18),               By("Edit2"),                          "anonimous")                    \
  ROW(Password,  proxy_passw,            InOptions(20),               By("MaskEdit1"),                      kPasswordPlaceholder)           \
  ROW(Flag,      user_connects_number,   InOptions(21, kOnlyOne),     By("CheckBox3"),                      "0")                            \
  ROW(Number,    connects_number,        InOptions(24),               BySpin("SpinEdit2", 1, 1000),         "300")                          \
  ROW(Flag,      user_wait_time,         InOptions(22, kOnlyOne),     By("CheckBox4"),                      "0")                            \
  ROW(Number,    wait_time,              InOptions(25),               BySpin("SpinEdit3", 0, 10000),        "30")                           \
  ROW(Flag,      user_quote,             InOptions(23, kOnlyOne),     By("CheckBox6"),                      "0")                            \
  ROW(Number,    quote,                  InOptions(26),               BySpin("SpinEdit4", 0, 30000),        "0")                            \
  ROW(Flag,      only_types,             InOptions(27, kOnlyOne),     By("CheckBox11"),                     "0")                            \
  ROW(Available, only_types_available,   NotStored(),                 By("CheckBox11"),                     "")                             \
  ROW(Text,      string_only_types,      InOptions(29),               By("Edit5"),                          "html,jpg,gif")                 \
  ROW(Flag,      no_types,               InOptions(28, kOnlyOne),     By("CheckBox15"),                     "0")                            \
  ROW(Available, no_types_available,     NotStored(),                 By("CheckBox15"),                     "")                             \
  ROW(Text,      string_no_types,        InOptions(30),               By("Edit6"),                          "mp3,zip,avi")                  \
  ROW(Flag,      view_url_from_file,     InOptions(36, kOnlyOne),     By("CheckBox17"),                     "0")                            \
  ROW(TextList,  file_with_links,        InOptions(41),               By("ComboBox2"),                      "")                             \
  ROW(Flag,      no_sitename_dirs,       InOptions(32, kAnyNonZero),  By("CheckBox8"),                      "0")                            \
  ROW(Flag,      no_local_subdirs,       InOptions(31, kOnlyOne),     By("CheckBox7"),                      "1")                            \
  ROW(Flag,      always_create_dirs,     InOptions(33, kOnlyOne),     By("CheckBox9"),                      "0")                            \
  ROW(Flag,      absolute_links_convert, InOptions(34, kAnyNonZero),  By("CheckBox12"),                     "0")                            \
  ROW(Flag,      user_agent,             InOptions(37, kOnlyOne),     By("CheckBox14"),                     "0")                            \
  ROW(Text,      name_user_agent,        InOptions(40),               By("Edit4"),                          "Wget/1.7.1")                   \
  ROW(Flag,      ignore_context_lenght,  InOptions(35, kAnyNonZero, "ignore_context-lenght"), By("CheckBox16"),                     "0")    \
  ROW(Flag,      save_command,           InOptions(39, kOnlyOne),     By("CheckBox25"),                     "0")                            \
  ROW(Text,      commandstring_file,     InOptions(42),               By("Edit1"),                          "option.log")                   \
  ROW(Flag,      save_options,           InOptions(1, kAnyNonZero),   By("CheckBox20"),                     "1")                            \
  ROW(Flag,      save_window_pos,        InWindow(1, kOnlyZero),      By("CheckBox22"),                     "1")                            \
  ROW(Flag,      show_hint,              InOptions(38, kAnyNonZero),  By("CheckBox23"),                     "1")                            \
  ROW(Flag,      save_links,             InOptions(5, kAnyNonZero),   By("CheckBox21"),                     "1")                            \
  ROW(Number,    num_of_saved_links,     InOptions(6),                BySpin("SpinEdit5", 5, 100),          "25")                           \
  ROW(Flag,      save_log,               InOptions(2, kAnyNonZero),   By("CheckBox24"),                     "0")                            \
  ROW(LogDir,    log_dir,                InOptions(4),                ByRadios("RadioButton3", "RadioButton4", "GroupBox9"), "downloaddir") \
  ROW(Flag,      run_wget_minimize,      InOptions(3, kAnyNonZero),   By("CheckBox26"),                     "1")                            \
  ROW(Edge,      top,                    InWindow(2),                 ByTheWindow(),                        "127")                          \
  ROW(Edge,      left,                   InWindow(3),                 ByTheWindow(),                        "197")
// clang-format on

// Every field, by its name.
enum class Field {
#define KORVEL_FIELD_ID(kind, field, ...) field,
  KORVEL_OPTION_FIELDS(KORVEL_FIELD_ID)
#undef KORVEL_FIELD_ID
};

}  // namespace korvel::core
