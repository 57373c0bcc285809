// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program from start to end.
#pragma once

#include <functional>

#include "winview/form_window.h"

namespace korvel::app {

// Puts the system's services and the shell together, builds the main
// window (the folder chooser and the about box wait until they are first
// shown), reads the stored options, shows the window and runs until it
// hides. The URL argument, when there is one, becomes the URL text.
// `on_shown` runs once the main window is shown, before any of its
// messages are handled (the start-up benchmark takes over there). Returns
// the program's exit code.
int RunOnWindows(std::function<void(const winview::FormWindow&)> on_shown = {});

}  // namespace korvel::app
