// SPDX-License-Identifier: GPL-3.0-or-later
// The ways the windows' rules switch an input on and off: the enabled state
// first, the background colour second.
#pragma once

#include "controls/control.h"

namespace korvel::controls {

// Enabled, then the editable background.
inline void MakeLive(Control& input) {
  input.SetEnabled(true);
  input.SetColour(Colour::clWindow);
}

// Disabled, then the switched-off background.
inline void Grey(Control& input) {
  input.SetEnabled(false);
  input.SetColour(Colour::clActiveBorder);
}

// Disabled, then the button-face background of the file-type lists.
inline void GreyAsButtonFace(Control& input) {
  input.SetEnabled(false);
  input.SetColour(Colour::clBtnFace);
}

}  // namespace korvel::controls
