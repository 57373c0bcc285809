// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message loop: keys go through the dialog manager of the
// form window they are for, so that Tab, Enter and Esc work there.
#pragma once

#include <windows.h>

#include <functional>

#include "controls/form.h"

namespace korvel::winview {

// Hands one message to its window.
void Dispatch(MSG& message);

// Handles the messages waiting now, without waiting for more.
void ProcessPending();

// Handles messages while the condition holds after each. Returns false when
// the program is asked to end meanwhile; the request stays for the loop
// outside.
bool RunWhile(const std::function<bool()>& condition);

// The program's loop: runs until the main window hides, which ends the
// program. Returns the program's exit code.
int RunUntilHidden(controls::Form& main_window);

}  // namespace korvel::winview
