// The two ways the window's rules switch an input on and off.
#pragma once

#include "controls/control.h"

namespace korvel::ui {

// Enabled, then the editable background.
inline void MakeLive(controls::Control& input) {
  input.SetEnabled(true);
  input.SetColour(controls::Colour::clWindow);
}

// Disabled, then the switched-off background.
inline void Grey(controls::Control& input) {
  input.SetEnabled(false);
  input.SetColour(controls::Colour::clActiveBorder);
}

// Disabled, then the button-face background of the file-type lists.
inline void GreyAsButtonFace(controls::Control& input) {
  input.SetEnabled(false);
  input.SetColour(controls::Colour::clBtnFace);
}

}  // namespace korvel::ui
