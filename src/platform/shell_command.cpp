// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell_command.h"

#include <algorithm>

#include "platform/quoting.h"

namespace korvel::platform {
namespace {

// What no POSIX shell, bash or zsh reads as special anywhere in a word.
bool IsPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') ||
         std::string_view("_-+=/.,:@%").find(c) != std::string_view::npos;
}

}  // namespace

std::string QuoteForShell(std::string_view argument) {
  // zsh expands a word that begins with "=" to a program's path.
  if (!argument.empty() && !argument.starts_with('=') &&
      std::ranges::all_of(argument, IsPlain)) {
    return std::string(argument);
  }
  std::string quoted = "'";
  for (const char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted += '\'';
}

std::string QuoteForCmd(std::string_view argument) {
  std::string escaped;
  for (const char c : QuoteArgument(argument)) {
    if (std::string_view("%^&|<>\"").find(c) != std::string_view::npos) {
      escaped += '^';
    }
    escaped += c;
  }
  return escaped;
}

ShellCommand WgetShellCommand(const WgetArguments& arguments,
                              CommandShell shell) {
  const bool cmd = shell == CommandShell::kCmd;
  ShellCommand command{.text = cmd ? "wget.exe" : "wget", .shell = shell};
  const auto add = [&command, cmd](std::string_view argument) {
    (command.text += ' ') +=
        cmd ? QuoteForCmd(argument) : QuoteForShell(argument);
  };
  bool asks_password = false;
  const bool url_gives_http = UrlGivesHttpPassword(arguments);
  for (const WgetArgument& argument : arguments) {
    const auto& password = argument.password;
    if (password && password->command == PasswordCommand::kProxyPassword) {
      command.without_proxy_password = true;
    } else if (password) {
      if (!asks_password) add(kAskPasswordOption);
      asks_password = true;
      if (password->url_without_password) {
        add(*password->url_without_password);
      }
    } else if (!argument.text.empty() &&
               !(argument.role == ArgumentRole::kHttpUser && url_gives_http)) {
      add(argument.text);
    }
  }
  return command;
}

}  // namespace korvel::platform
