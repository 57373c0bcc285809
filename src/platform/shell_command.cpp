// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell_command.h"

#include <algorithm>

#include "platform/quoting.h"

namespace korvel::platform {
namespace {

// Writes wget's argument list as one line to paste into a shell, without its passwords.
// WgetShellCommand walks the list, drops or replaces what holds a password, and passes the rest
// through QuoteForShell or QuoteForCmd. Neither of these removes control characters;
// HasControlCharacter lets a caller test for them.
bool IsPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') ||
         std::string_view("/._,:@%+-").find(c) != std::string_view::npos;
}

}  // namespace

bool HasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // U+0080 to U+009F in UTF-8.
    if (byte == 0xc2 && i + 1 < text.size()) {
      // C2 9B is a control character, while C2 A0, the no-break space, is not.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next < 0xa0) return true;
    }
  }
  return false;
}

std::string QuoteForShell(std::string_view argument) {
  // all_of holds for an empty text, so emptiness is tested apart: without quotes an empty argument
  // would be no word at all.
  if (!argument.empty() && std::ranges::all_of(argument, IsPlain)) {
    return std::string(argument);
  }
  std::string quoted = "'";
  for (const char c : argument) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
      // 'it'\''s'.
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
    // The quotes that QuoteArgument added are escaped too: a b becomes ^"a b^".
    if (std::string_view("%^&|<>\"").find(c) != std::string_view::npos) {
      escaped += '^';
    }
    escaped += c;
  }
  return escaped;
}

ShellCommand WgetShellCommand(const WgetArguments& arguments,
                              CommandShell shell, std::string_view program) {
  const bool cmd = shell == CommandShell::kCmd;
  // cmd.exe names the program with its extension.
  ShellCommand command{.text = cmd ? QuoteForCmd(std::string(program) + ".exe")
                                   : QuoteForShell(program),
                       .shell = shell};
  const auto add = [&command, cmd](std::string_view argument) {
    (command.text += ' ') +=
        cmd ? QuoteForCmd(argument) : QuoteForShell(argument);
  };
  bool asks_password = false;
  // Found before the loop, since the user name argument may stand ahead of the URL.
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
