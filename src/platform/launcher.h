// SPDX-License-Identifier: GPL-3.0-or-later
// Starting other programs: always a program and its argument vector, never a
// command line for a shell, and never waited for.
#pragma once

#include <filesystem>
#include <memory>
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

// The running system's.
std::unique_ptr<ProcessLauncher> SystemLauncher();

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

}  // namespace korvel::platform
