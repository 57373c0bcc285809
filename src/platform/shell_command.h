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
// ASCII letters, digits and "/._,:@%+-", which no shell reads as special
// anywhere in a word (zsh's magic_equal_subst expands "~" and "=cmd" after
// an "="), else in single quotes, each single quote inside written as
// '\''.
std::string QuoteForShell(std::string_view argument);

// Whether the text holds a control character (C0, DEL or C1), which a
// terminal or the line editor of an interactive shell acts on when it is
// pasted, inside quotes too: a ^U or an end of bracketed paste runs what
// follows as typed.
bool HasControlCharacter(std::string_view text);

// The argument as cmd.exe hands it on to a program that splits its command
// line by the C runtime's rules: quoted as QuoteArgument quotes it, then
// each character that cmd.exe reads as special (% ^ & | < > ") escaped with
// a caret. With every quote escaped cmd.exe sees no quoted part, so every
// caret escapes; a percent sign escaped so never names a variable on the
// command line, where "%NAME^%" names an unset one that stays as written.
std::string QuoteForCmd(std::string_view argument);

struct ShellCommand {
  // "PROGRAM ARG...", or "PROGRAM.exe ARG..." for cmd.exe, one line.
  std::string text;
  // The proxy password was left out: wget has no prompt for it.
  bool without_proxy_password = false;
  CommandShell shell = CommandShell::kPosix;
};

// The program (`wget` unless given; with ".exe" for cmd.exe) and the
// arguments as composed (an empty argument is none; the URL's login wins
// over the login fields', since the password wget asks for would serve
// every host), but for the passwords: the HTTP password argument becomes
// --ask-password, a URL keeps its user name and loses its password
// (--ask-password, added once, has wget ask for it), and the proxy password
// is left out. Both downloaders take --ask-password.
ShellCommand WgetShellCommand(const WgetArguments& arguments,
                              CommandShell shell = CommandShell::kPosix,
                              std::string_view program = "wget");

}  // namespace korvel::platform
