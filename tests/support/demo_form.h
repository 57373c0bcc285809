// SPDX-License-Identifier: GPL-3.0-or-later
// The small window the renderers' tests show: one control of every kind a
// renderer draws, with a record of the handlers the user's input runs.
#pragma once

#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/text.h"

namespace korvel::testing {

// The controls the tests work on most.
struct DemoControls {
  controls::RadioButton* radio1 = nullptr;
  controls::RadioButton* radio2 = nullptr;
  controls::CheckBox* box = nullptr;  // greys and frees the spin box
  controls::SpinEdit* spin = nullptr;
  controls::ComboBox* combo = nullptr;
};

// Lays the window out on `form` (which is to be in its design scope); the
// handlers of the radio buttons, the check box, the bar, the flat button,
// the label and the menu item append their controls' names to `runs`.
DemoControls LayOutDemoForm(controls::Form& form,
                            std::vector<std::string>& runs);

}  // namespace korvel::testing
