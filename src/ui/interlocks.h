// SPDX-License-Identifier: GPL-3.0-or-later
// The click rules by which the main window's options enable, grey and clear
// one another. They run on every real change, from a click or from code.
#pragma once

#include "controls/form.h"

namespace korvel::ui {

// Attaches each rule to its control in the main window.
void AttachClickRules(controls::Form& window);

}  // namespace korvel::ui
