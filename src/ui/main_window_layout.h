// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's design: every control at its place with its caption,
// font, hint and focus order, and the menu.
#pragma once

#include "controls/form.h"
#include "ui/main_window_controls.h"

namespace korvel::ui {

// Creates the window's own controls around the option controls already in
// it and gives every control its design-time look, and binds the handles
// of the controls that are no option. No rule runs.
MainWindowControls LayOutMainWindow(controls::Form& window);

}  // namespace korvel::ui
