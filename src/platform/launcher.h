// SPDX-License-Identifier: GPL-3.0-or-later
// Starting other programs: always a program and its argument vector, never a
// command line for a shell, and never waited for.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvel::platform {

enum class ShowMode { kNormal, kMinimized };

struct LaunchRequest {
  std::string program;                 // a name looked up on PATH, or a path
  std::vector<std::string> arguments;  // those after the program's own name
  std::string working_directory;       // empty: the current directory
  // How the program's window should show. A plain process has no window of
  // its own, so the real launcher only passes the request on; callers that
  // start a terminal turn it into the terminal's own option.
  ShowMode show = ShowMode::kNormal;

  friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts the program on its own and returns as soon as it runs. An error
  // of the operation kRun, with the program's name, when it could not be
  // started.
  virtual Status Launch(const LaunchRequest& request) = 0;
};

// Starts the program in a session of its own, as a grandchild that the
// system adopts: no zombie is left, no handle is kept. Standard input reads
// nothing; standard output and error are the program's own.
class PosixLauncher final : public ProcessLauncher {
 public:
  Status Launch(const LaunchRequest& request) override;
};

// The running system's.
std::unique_ptr<ProcessLauncher> SystemLauncher();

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

// Opens a file or a web address with the program the desktop associates
// with it.
LaunchRequest OpenWithDesktop(std::string target);

// Opens a help text that comes with Korvel, given by its bare name, which
// has always been taken in the current folder first. On Windows that is
// the system's Notepad with the bare name, and Notepad says when the file
// is not there.
// On POSIX it is the desktop's viewer with the first copy found in the
// current folder or in the folders given, in their order; with none, an
// error of the operation kOpen for the current folder's.
Result<LaunchRequest> OpenHelpText(
    std::string_view name, const std::vector<std::filesystem::path>& folders);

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
