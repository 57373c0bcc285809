// SPDX-License-Identifier: GPL-3.0-or-later
// wget's command as a user may paste it into a POSIX shell: each argument
// quoted for the shell (not under the Windows rules of the parameter text,
// quoting.h), and no password in it.
#pragma once

#include <string>
#include <string_view>

#include "platform/wget_arguments.h"

namespace korvel::platform {

// wget's option that has it ask for the password at its start.
inline constexpr std::string_view kAskPasswordOption = "--ask-password";

// The argument as one word of a POSIX shell: as it is when it holds only
// letters, digits and characters that no shell reads as special, else in
// single quotes, each single quote inside written as '\''.
std::string QuoteForShell(std::string_view argument);

struct ShellCommand {
  std::string text;  // "PROGRAM ARG...", one line
  // The proxy password was left out: wget has no prompt for it.
  bool without_proxy_password = false;
};

// The program (`wget` unless given) and the arguments as Korvel's own start
// hands them to wget (the
// URL's login wins over the login fields', an empty argument is none), but
// for the passwords: the HTTP password argument becomes --ask-password, a
// URL keeps its user name and loses its password (--ask-password, added
// once, has wget ask for it), and the proxy password is left out.
// Both downloaders take --ask-password.
ShellCommand WgetShellCommand(const WgetArguments& arguments,
                              std::string_view program = "wget");

}  // namespace korvel::platform
