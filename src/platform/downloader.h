// SPDX-License-Identifier: GPL-3.0-or-later
// The two downloaders Korvel works with, GNU Wget 1.x and GNU Wget2, told
// apart by what they print for --version, and how each spells what Korvel
// asks of it: one table per downloader. Header only: korvel-wget uses it
// without linking anything.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvel::platform {

enum class Downloader {
  kWget,   // GNU Wget 1.x
  kWget2,  // GNU Wget2
};

// The downloader found for a Start: which it is, the name it was found by
// and the program file, which the Start checks and runs; no path when none
// was found.
struct DownloaderFound {
  Downloader kind = Downloader::kWget;
  std::string name = "wget";
  std::filesystem::path path;

  bool found() const { return !path.empty(); }

  friend bool operator==(const DownloaderFound&,
                         const DownloaderFound&) = default;
};

// Wget2 begins its --version with "GNU Wget2 "; anything else, Wget 1.x
// ("GNU Wget 1.21.3 built on linux-gnu.") included, is taken as Wget 1.x,
// whose arguments Korvel has always composed.
inline Downloader DownloaderOfVersion(std::string_view version_text) {
  constexpr std::string_view kWget2Banner = "GNU Wget2 ";
  return version_text.starts_with(kWget2Banner) ? Downloader::kWget2
                                                : Downloader::kWget;
}

// How a downloader spells each option whose spelling differs; an empty
// spelling is an option it does not have, which is left out. The startup
// file's commands are those korvel-wget writes the passwords with.
struct Spelling {
  std::string_view no_proxy;
  std::string_view proxy_user;
  std::string_view proxy_password;
  std::string_view http_user;
  std::string_view http_password;
  std::string_view retr_symlinks;
  std::string_view passive_ftp;
  std::string_view ignore_length;
  // The startup file's commands for the passwords.
  std::string_view http_password_command;
  std::string_view ftp_password_command;
  std::string_view proxy_password_command;
  bool has_ftp;
  // Whether --config reads the file in place of the user's startup files
  // (Wget 1.x) or after them (Wget2 reads its own first).
  bool config_replaces_startup_files;
};

inline constexpr Spelling kWgetSpelling = {
    .no_proxy = "-Yoff",
    .proxy_user = "--proxy-user=",
    .proxy_password = "--proxy-passwd=",
    .http_user = "--http-user=",
    .http_password = "--http-passwd=",
    .retr_symlinks = "--retr-symlinks",
    .passive_ftp = "--passive-ftp",
    .ignore_length = "--ignore-length",
    .http_password_command = "http_password",
    .ftp_password_command = "ftp_password",
    .proxy_password_command = "proxy_password",
    .has_ftp = true,
    .config_replaces_startup_files = true,
};

inline constexpr Spelling kWget2Spelling = {
    .no_proxy = "--no-proxy",
    .proxy_user = "--http-proxy-user=",
    .proxy_password = "--http-proxy-password=",
    .http_user = "--http-user=",
    .http_password = "--http-password=",
    .retr_symlinks = "",
    .passive_ftp = "",
    .ignore_length = "",
    .http_password_command = "http-password",
    .ftp_password_command = "",
    .proxy_password_command = "http-proxy-password",
    .has_ftp = false,
    .config_replaces_startup_files = false,
};

inline const Spelling& SpellingOf(Downloader downloader) {
  return downloader == Downloader::kWget2 ? kWget2Spelling : kWgetSpelling;
}

// The names the two are known by on korvel-wget's command line.
inline constexpr std::string_view kWgetName = "wget";
inline constexpr std::string_view kWget2Name = "wget2";

}  // namespace korvel::platform
