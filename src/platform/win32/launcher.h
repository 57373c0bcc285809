// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs and opening documents on Windows: through the shell's
// open-or-run service, as the user's own double click would. Windows only.
#pragma once

#include <windows.h>

#include "platform/launcher.h"

namespace korvel::platform {

// A request with arguments runs the program with the shell's default
// action, the arguments rendered as one parameter text under the
// command-line rules of QuoteArgument; a request without arguments opens its
// target ("open"), a file, a web address or a "mailto:" link. Programs
// are given by their full path: the shell's own search for a bare name
// would look in the current folder, where downloads land. What the shell
// cannot start it reports itself, in a box of its own, so Launch never
// returns an error: the user reads about it once.
class ShellLauncher final : public ProcessLauncher {
 public:
  Status Launch(const LaunchRequest& request) override;
};

// Starts the request as ShellLauncher does and hands back the process the
// shell started, for the caller to close; null when it started none (a
// document opened in a program already running) or could not start it.
HANDLE StartKeepingProcess(const LaunchRequest& request);

// The parameter text of a request's arguments.
std::string ParameterTextOf(const std::vector<std::string>& arguments);

// Notepad in the system's folder, which opens the help texts.
std::filesystem::path SystemNotepad();

// The shell's show code for a mode: SW_SHOWNORMAL (1), or
// SW_SHOWMINNOACTIVE (7), minimized without taking the focus.
int ShowCodeOf(ShowMode mode);

}  // namespace korvel::platform
