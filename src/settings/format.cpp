// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/format.h"

#include <cstdint>

namespace korvel::settings {
namespace {

class Lines {
 public:
  void Add(std::string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }
  void Add(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '=';
    Add(value);
  }
  void Flag(std::string_view key, bool on) { Add(key, on ? "1" : "0"); }
  void Number(std::string_view key, std::int32_t value) {
    Add(key, std::to_string(value));
  }

  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

void AddHeader(Lines& lines) {
  lines.Add("; Configuration File for Korvel v.1.0b");
  lines.Add("; Written by the Korvel developers");
  lines.Add("; https://korvel.example.org/  https://www.example.org/");
  lines.Add("; nov. 2001");
}

void AddWindow(Lines& lines, const core::OptionValues& v) {
  lines.Add("[window]");
  lines.Flag("save_window_pos", v.save_window_pos);
  if (v.save_window_pos) {
    lines.Number("top", v.top);
    lines.Number("left", v.left);
  }
}

void AddOptions(Lines& lines, const core::OptionValues& v,
                const SealedPasswords& passwords) {
  lines.Add("[options]");
  lines.Flag("save_options", v.save_options);
  lines.Flag("save_log", v.save_log);
  lines.Flag("run_wget_minimize", v.run_wget_minimize);
  lines.Add("log_dir", v.log_dir_wget ? "wget" : "downloaddir");
  lines.Flag("save_links", v.save_links);
  lines.Number("num_of_saved_links", v.num_of_saved_links);
  lines.Flag("downfile", v.downfile);
  lines.Flag("downdir", v.downdir);
  lines.Flag("continue_exist", v.continue_exist);
  lines.Flag("include_subdirs", v.include_subdirs);
  lines.Flag("def_proxy", v.def_proxy);
  lines.Number("recurse", v.recurse);
  lines.Flag("enable_http_passw", v.enable_http_passw);
  lines.Flag("enable_proxy_passw", v.enable_proxy_passw);
  lines.Flag("passive_connect", v.passive_connect);
  lines.Flag("no_local_links", v.no_local_links);
  lines.Add("http_login", v.http_login);
  lines.Add("proxy_login", v.proxy_login);
  lines.Add("http_passw", passwords.http_passw);
  lines.Add("proxy_passw", passwords.proxy_passw);
  lines.Flag("user_connects_number", v.user_connects_number);
  lines.Flag("user_wait_time", v.user_wait_time);
  lines.Flag("user_quote", v.user_quote);
  lines.Number("connects_number", v.connects_number);
  lines.Number("wait_time", v.wait_time);
  lines.Number("quote", v.quote);
  lines.Flag("only_types", v.only_types);
  lines.Flag("no_types", v.no_types);
  lines.Add("string_only_types", v.string_only_types);
  lines.Add("string_no_types", v.string_no_types);
  lines.Flag("no_local_subdirs", v.no_local_subdirs);
  lines.Flag("no_sitename_dirs", v.no_sitename_dirs);
  lines.Flag("always_create_dirs", v.always_create_dirs);
  lines.Flag("absolute_links_convert", v.absolute_links_convert);
  lines.Flag("ignore_context-lenght", v.ignore_context_lenght);
  lines.Flag("view_url_from_file", v.view_url_from_file);
  lines.Flag("user_agent", v.user_agent);
  lines.Flag("show_hint", v.show_hint);
  lines.Flag("save_command", v.save_command);
  lines.Add("name_user_agent", v.name_user_agent);
  lines.Add("file_with_links", v.file_with_links);
  lines.Add("commandstring_file", v.commandstring_file);
}

}  // namespace

std::string FormatSettings(const core::OptionValues& values,
                           const SealedPasswords& passwords) {
  Lines lines;
  AddHeader(lines);
  lines.Add("");
  AddWindow(lines, values);
  lines.Add("");
  AddOptions(lines, values, passwords);
  return lines.Take();
}

}  // namespace korvel::settings
