// SPDX-License-Identifier: GPL-3.0-or-later
// The program from start to end.
#pragma once

#include <functional>

namespace korvel::app {

// Starts Qt with the program's title and look, creates the main window,
// shows it and runs until it is closed. The optional URL argument becomes
// the URL text. `on_shown` runs once the window is shown and the start-up
// events are handled (the start-up benchmark ends there).
int Run(int argc, char** argv, std::function<void()> on_shown = {});

}  // namespace korvel::app
