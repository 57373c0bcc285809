// SPDX-License-Identifier: GPL-3.0-or-later
// What only POSIX offers for starting programs: the launcher itself, the
// shell's search for programs and the terminal to run a command in (compare
// platform/win32/launcher.h).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/launcher.h"

namespace korvel::platform {

// Starts the program in a session of its own, as a grandchild that the
// system adopts: no zombie is left, no handle is kept. Standard input reads
// nothing; standard output and error are the program's own.
class PosixLauncher final : public ProcessLauncher {
 public:
  Status Launch(const LaunchRequest& request) override;
};

using ProgramFinder =
    std::function<std::optional<std::filesystem::path>(std::string_view name)>;

// The program that the shell's search finds: a name with a slash is taken
// as it is, any other is looked up in the folders of the search path (an
// empty entry means the current folder). Only executable files count.
std::optional<std::filesystem::path> FindProgramIn(
    std::string_view name, std::string_view search_path);
// The same over the process's PATH, or the system's default path when PATH
// is not set.
std::optional<std::filesystem::path> FindProgram(std::string_view name);

// A program that comes with Korvel: beside the executable (the build tree,
// a portable copy), else in the installed folder for such programs, given
// relative to the executable's folder ("../libexec/korvel" when installed
// the usual way).
std::optional<std::filesystem::path> FindCompanionProgramIn(
    std::string_view name, const std::filesystem::path& executable_folder,
    const std::filesystem::path& installed_folder);
// The same for the running executable and the installed layout.
std::optional<std::filesystem::path> FindCompanionProgram(
    std::string_view name);

// The desktop's terminal program, `x-terminal-emulator`, when there is one.
std::optional<std::filesystem::path> FindTerminal(const ProgramFinder& find);

// The command run in a new terminal window: `x-terminal-emulator -e PROGRAM
// ARG...`, each its own element, with `-iconic` first when the command asks
// to be minimized and the terminal is of the xterm family. No value when
// there is no terminal to run it in.
std::optional<LaunchRequest> InTerminalWindow(const LaunchRequest& command,
                                              const ProgramFinder& find);

// Whether the terminal, after its chain of symbolic links (Debian's
// alternatives), is xterm or a relative that takes xterm's options.
bool IsXtermFamily(const std::filesystem::path& terminal);

}  // namespace korvel::platform
