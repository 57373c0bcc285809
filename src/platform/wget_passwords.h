// SPDX-License-Identifier: GPL-3.0-or-later
// How the passwords reach wget without appearing in any process's arguments
// or environment: every user can read the arguments, and a terminal keeps
// the environment it was started with (a terminal server even hands it to
// every later terminal, or never sees it). Korvel writes them into a
// hand-over file that only the user can open and starts the small program
// korvel-wget in wget's place with that file's path; korvel-wget reads and
// removes the file at once and starts wget as its child, with a startup file
// in memory that holds them. A URL whose login carries a password goes to
// wget whole, in a URL list in memory (-i) of its own: only so does its
// password reach its own host alone, as when wget is given the URL on its
// command line; as a startup file's password it would go to every host,
// under any user name that a redirection names. Header only: korvel-wget
// uses it without linking anything.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/downloader.h"

namespace korvel::platform {

// The largest hand-over file korvel-wget takes.
inline constexpr std::size_t kHandOverLimit = 64 * 1024;

// The variables in which earlier versions of Korvel handed the passwords to
// korvel-wget. A terminal server may still give stale ones to every shell
// it starts; Korvel and korvel-wget wipe them and pass them on to no one.
inline constexpr std::string_view kRetiredPasswordVariables[] = {
    "KORVEL_WGET_HTTP_PASSWORD", "KORVEL_WGET_PROXY_PASSWORD"};

// Whether wget reads the value back exactly from a startup file line
// "command = value" or from a line of a URL list: wget takes the line up to
// its line feed and trims ASCII white space from both ends, and knows no
// quoting.
inline bool IsStartupFileValue(std::string_view value) {
  constexpr std::string_view kTrimmed = " \t\n\v\f\r";
  if (value.find('\n') != std::string_view::npos) return false;
  if (value.find('\0') != std::string_view::npos) return false;
  return value.empty() || (kTrimmed.find(value.front()) == kTrimmed.npos &&
                           kTrimmed.find(value.back()) == kTrimmed.npos);
}

// Whether Wget2 reads the value back exactly from its startup file line
// 'command = "value"', written by Wget2StartupFileValue: it reads a value in
// double quotes as it stands, with each character after a backslash taken
// as itself, up to the end of its line.
inline bool IsWget2StartupFileValue(std::string_view value) {
  return value.find_first_of(std::string_view("\n\r\0", 3)) ==
         std::string_view::npos;
}

inline bool IsStartupFileValue(std::string_view value, Downloader downloader) {
  return downloader == Downloader::kWget2 ? IsWget2StartupFileValue(value)
                                          : IsStartupFileValue(value);
}

// The value as Wget2's startup file writes it: in double quotes, with a
// backslash before each double quote and backslash.
inline std::string Wget2StartupFileValue(std::string_view value) {
  std::string written = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') written += '\\';
    written += c;
  }
  return written += '"';
}

// What korvel-wget adds to wget's startup file.
struct WgetSecrets {
  std::optional<std::string> http_password;  // for http:// and https://
  std::optional<std::string> ftp_password;   // for ftp:// and ftps://
  std::optional<std::string> proxy_password;
  // The URL whose login carries a password, whole, and the user's own URL
  // list (-i), which wget reads after it: korvel-wget gives wget both in one
  // URL list in that order, as wget reads a URL and a list.
  std::optional<std::string> url;
  std::optional<std::string> url_list;
  // The URL's own password is among them. Given inside the URL, wget never
  // asks the use_askpass program of the user's startup files for it, so
  // korvel-wget leaves that command out.
  bool leave_out_askpass = false;

  friend bool operator==(const WgetSecrets&, const WgetSecrets&) = default;

  bool empty() const {
    return !http_password && !ftp_password && !proxy_password && !url;
  }
  // Whether the downloader's startup file can carry each password intact
  // (the hand-over file can carry any that this one can), and the URL list
  // the URL.
  bool usable(Downloader downloader = Downloader::kWget) const {
    for (const auto* value : {&http_password, &ftp_password, &proxy_password}) {
      if (*value && !IsStartupFileValue(**value, downloader)) return false;
    }
    if (url && !IsStartupFileValue(*url)) return false;
    return !url_list || url_list->find('\n') == std::string::npos;
  }

  // The lines of the downloader's startup file, in the hand-over file's
  // order, each password under the downloader's command for it.
  std::string StartupLines(Downloader downloader = Downloader::kWget) const {
    const Spelling& spelling = SpellingOf(downloader);
    std::string lines;
    const auto add = [&](std::string_view command,
                         const std::optional<std::string>& value) {
      if (!value || command.empty()) return;
      ((lines += command) += " = ") += downloader == Downloader::kWget2
                                           ? Wget2StartupFileValue(*value)
                                           : *value;
      lines += '\n';
    };
    add(spelling.http_password_command, http_password);
    add(spelling.ftp_password_command, ftp_password);
    add(spelling.proxy_password_command, proxy_password);
    return lines;
  }

  // The URL list that korvel-wget gives wget, the user's list (read by
  // korvel-wget) after the URL; empty without a URL.
  std::string UrlListText(std::string_view user_list) const {
    if (!url) return {};
    std::string text = *url + '\n';
    return text += user_list;
  }

  // The hand-over file: one "name=value" line for each password, for the
  // URL and the user's list, and "use_askpass=off" when the askpass command
  // is to be left out.
  std::string HandOverText() const {
    std::string lines;
    const auto add = [&](std::string_view name,
                         const std::optional<std::string>& value) {
      if (value) (((lines += name) += '=') += *value) += '\n';
    };
    add("http_password", http_password);
    add("ftp_password", ftp_password);
    add("proxy_password", proxy_password);
    add("url", url);
    add("url_list", url_list);
    return lines + (leave_out_askpass ? "use_askpass=off\n" : "");
  }

  // The secrets of a hand-over file for the downloader, or no value when it
  // is not one.
  static std::optional<WgetSecrets> FromHandOver(
      std::string_view text, Downloader downloader = Downloader::kWget) {
    WgetSecrets secrets;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(end + 1);
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) return std::nullopt;
      const std::string_view name = line.substr(0, equals);
      const std::string_view value = line.substr(equals + 1);
      if (name == "use_askpass" && value == "off" &&
          !secrets.leave_out_askpass) {
        secrets.leave_out_askpass = true;
        continue;
      }
      std::optional<std::string>* slot = secrets.Slot(name);
      if (!slot || *slot) return std::nullopt;
      *slot = std::string(value);
    }
    if (!secrets.usable(downloader)) return std::nullopt;
    return secrets;
  }

  // Overwrites the passwords' bytes before they go.
  void Wipe() {
    for (auto* value : {&http_password, &ftp_password, &proxy_password, &url}) {
      if (*value) ::explicit_bzero((*value)->data(), (*value)->size());
    }
  }

 private:
  std::optional<std::string>* Slot(std::string_view name) {
    if (name == "http_password") return &http_password;
    if (name == "ftp_password") return &ftp_password;
    if (name == "proxy_password") return &proxy_password;
    if (name == "url") return &url;
    if (name == "url_list") return &url_list;
    return nullptr;
  }
};

// Wipes the retired password variables where they lie, since
// /proc/PID/environ shows the environment a program began with for as long
// as it runs, and takes them out of the environment.
inline void ForgetRetiredPasswordVariables() {
  for (const std::string_view name : kRetiredPasswordVariables) {
    const std::string key(name);
    if (char* value = std::getenv(key.c_str())) {
      ::explicit_bzero(value, std::strlen(value));
      ::unsetenv(key.c_str());
    }
  }
}

}  // namespace korvel::platform
