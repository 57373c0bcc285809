// SPDX-License-Identifier: GPL-3.0-or-later
// wget's command as a user may paste it into a shell, and no password in
// it: into a POSIX shell each argument quoted for the shell (not under the
// Windows rules of the parameter text, quoting.h); into the Windows command
// interpreter cmd.exe each argument quoted under those rules, for the
// program's C runtime, and then made safe from cmd.exe.
#pragma once

#include <string>
#include <string_view>

#include "platform/wget_arguments.h"

namespace korvel::platform {

// wget's option that has it ask for the password at its start.
inline constexpr std::string_view kAskPasswordOption = "--ask-password";

// The shells a command is written for: a POSIX shell, or cmd.exe.
enum class CommandShell { kPosix, kCmd };

#ifdef _WIN32
inline constexpr CommandShell kSystemShell = CommandShell::kCmd;
#else
inline constexpr CommandShell kSystemShell = CommandShell::kPosix;
#endif

// The argument as one word of a POSIX shell: as it is when it holds only
// letters, digits and characters that no shell reads as special, else in
// single quotes, each single quote inside written as '\''.
std::string QuoteForShell(std::string_view argument);

// The argument as cmd.exe hands it on to a program that splits its command
// line by the C runtime's rules: quoted as QuoteArgument quotes it, then
// each character that cmd.exe reads as special (% ^ & | < > ") escaped with
// a caret. With every quote escaped cmd.exe sees no quoted part, so every
// caret escapes; a percent sign escaped so never names a variable on the
// command line, where "%NAME^%" names an unset one that stays as written.
std::string QuoteForCmd(std::string_view argument);

struct ShellCommand {
  std::string text;  // "wget ARG..." or "wget.exe ARG...", one line
  // The proxy password was left out: wget has no prompt for it.
  bool without_proxy_password = false;
  CommandShell shell = CommandShell::kPosix;
};

// `wget` (`wget.exe` for cmd.exe) and the arguments as Korvel's own start hands
// them to wget (the URL's login wins over the login fields', an empty argument
// is none), but for the passwords: the HTTP password argument becomes
// --ask-password, a URL keeps its user name and loses its password
// (--ask-password, added once, has wget ask for it), and the proxy password is
// left out.
ShellCommand WgetShellCommand(const WgetArguments& arguments,
                              CommandShell shell = CommandShell::kPosix);

}  // namespace korvel::platform
