// SPDX-License-Identifier: GPL-3.0-or-later
// A plain copy of the option values at one moment: what the composer and the
// launcher work on, free of controls. OptionSet::Snapshot() makes one; the
// design-time values live only in the option set's field table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::core {

// The folder text that means "no folder chosen: the current directory".
// Only the whole text, byte for byte, is the marker.
inline constexpr std::string_view kCurrentFolderMarker = "[текущая]";
inline bool IsCurrentFolderMarker(std::string_view folder) {
  return folder == kCurrentFolderMarker;
}

struct OptionValues {
  std::string url{};
  bool downfile{};
  bool downdir{};
  bool continue_exist{};
  bool include_subdirs{};
  std::int32_t recurse{};
  std::string download_folder{};
  bool def_proxy{};

  bool enable_http_passw{};
  std::string http_login{};
  std::string http_passw{};
  bool passive_connect{};
  bool no_local_links{};
  bool enable_proxy_passw{};
  std::string proxy_login{};
  std::string proxy_passw{};

  bool user_connects_number{};
  std::int32_t connects_number{};
  bool user_wait_time{};
  std::int32_t wait_time{};
  bool user_quote{};
  std::int32_t quote{};
  bool only_types{};
  bool only_types_available{};
  std::string string_only_types{};
  bool no_types{};
  bool no_types_available{};
  std::string string_no_types{};
  bool view_url_from_file{};
  std::string file_with_links{};

  bool no_sitename_dirs{};
  bool no_local_subdirs{};
  bool always_create_dirs{};
  bool absolute_links_convert{};
  bool user_agent{};
  std::string name_user_agent{};
  bool ignore_context_lenght{};
  bool save_command{};
  std::string commandstring_file{};

  bool save_options{};
  bool save_window_pos{};
  bool show_hint{};
  bool save_links{};
  std::int32_t num_of_saved_links{};
  bool save_log{};
  bool log_dir_wget{};  // `log_dir` is "wget"; "downloaddir" otherwise
  bool run_wget_minimize{};

  std::int32_t top{};
  std::int32_t left{};

  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

}  // namespace korvel::core
