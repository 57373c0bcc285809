// SPDX-License-Identifier: GPL-3.0-or-later
// "По умолчанию": the main window's switches back to their design-time state.
#pragma once

#include "core/option_set.h"
#include "ui/main_window_controls.h"

namespace korvel::ui {

// Sets check boxes, radio buttons, enabled states and colours in a fixed
// order; the click rules run along the way, so the end state follows from
// the order. Spin values and texts other than the folder stay as they are.
void ResetToFactoryDefaults(core::OptionSet& options,
                            const MainWindowControls& controls);

}  // namespace korvel::ui
