// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-wget's command line, which Korvel writes and korvel-wget reads:
//
//   korvel-wget [--secrets=FILE] [--window=shown|minimized|none] [--url=URL]
//               [--downloader=wget2] WGET [ARG...]
//
// --secrets names a hand-over file with the passwords (wget_passwords.h).
// --window says how the user sees wget, and so what korvel-wget shows when
// wget ends: in a terminal window a failure is explained and the window
// waits for Enter; a desktop notification reports every failure, and the
// success of a download whose end the user cannot see (a minimized window,
// no window). Without it korvel-wget shows nothing of its own. --url is the
// address the notification names, its password masked. --downloader=wget2
// says that WGET is GNU Wget2, which takes the passwords in a startup file
// of its own form; without it, WGET is GNU Wget 1.x. Header only:
// korvel-wget uses it without linking anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/downloader.h"

namespace korvel::platform {

// The program's name, beside Korvel's executable or in libexec/korvel/.
inline constexpr std::string_view kWgetLauncherName = "korvel-wget";

inline constexpr std::string_view kHandOverOption = "--secrets=";
inline constexpr std::string_view kWindowOption = "--window=";
inline constexpr std::string_view kUrlOption = "--url=";
inline constexpr std::string_view kDownloaderOption = "--downloader=";

// How the user sees wget run.
enum class WgetWindow {
  kShown,      // a terminal window on the screen
  kMinimized,  // a terminal window, minimized
  kNone,       // no window at all
};

inline constexpr std::pair<WgetWindow, std::string_view> kWgetWindowNames[] = {
    {WgetWindow::kShown, "shown"},
    {WgetWindow::kMinimized, "minimized"},
    {WgetWindow::kNone, "none"},
};

struct WgetLauncherCommand {
  std::optional<std::string> hand_over_file;
  std::optional<WgetWindow> window;
  std::optional<std::string> url;
  Downloader downloader = Downloader::kWget;
  std::vector<std::string> wget;  // wget's path and its arguments

  friend bool operator==(const WgetLauncherCommand&,
                         const WgetLauncherCommand&) = default;

  // The arguments after korvel-wget's own name.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments;
    if (hand_over_file) {
      arguments.push_back(std::string(kHandOverOption) + *hand_over_file);
    }
    if (window) {
      for (const auto& [value, name] : kWgetWindowNames) {
        if (value == *window) {
          arguments.push_back(std::string(kWindowOption) += name);
        }
      }
    }
    if (url) arguments.push_back(std::string(kUrlOption) + *url);
    if (downloader == Downloader::kWget2) {
      arguments.push_back(std::string(kDownloaderOption) += kWget2Name);
    }
    arguments.insert(arguments.end(), wget.begin(), wget.end());
    return arguments;
  }

  // The command of the arguments after korvel-wget's own name; no value
  // when an option is unknown or given twice, or no wget is named.
  static std::optional<WgetLauncherCommand> Parse(
      const std::vector<std::string_view>& arguments) {
    WgetLauncherCommand command;
    bool downloader_named = false;
    auto next = arguments.begin();
    for (; next != arguments.end() && next->starts_with("--"); ++next) {
      const std::string_view argument = *next;
      if (argument.starts_with(kHandOverOption) && !command.hand_over_file) {
        command.hand_over_file = argument.substr(kHandOverOption.size());
      } else if (argument.starts_with(kWindowOption) && !command.window) {
        command.window = WindowNamed(argument.substr(kWindowOption.size()));
        if (!command.window) return std::nullopt;
      } else if (argument.starts_with(kUrlOption) && !command.url) {
        command.url = argument.substr(kUrlOption.size());
      } else if (argument.starts_with(kDownloaderOption) && !downloader_named) {
        const std::string_view name = argument.substr(kDownloaderOption.size());
        if (name != kWgetName && name != kWget2Name) return std::nullopt;
        command.downloader =
            name == kWget2Name ? Downloader::kWget2 : Downloader::kWget;
        downloader_named = true;
      } else {
        return std::nullopt;
      }
    }
    if (next == arguments.end()) return std::nullopt;
    command.wget.assign(next, arguments.end());
    return command;
  }

 private:
  static std::optional<WgetWindow> WindowNamed(std::string_view name) {
    for (const auto& [value, known] : kWgetWindowNames) {
      if (known == name) return value;
    }
    return std::nullopt;
  }
};

}  // namespace korvel::platform
