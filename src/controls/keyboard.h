// SPDX-License-Identifier: GPL-3.0-or-later
// What a window does with the keyboard beyond its controls' own typing and
// the renderer's native navigation: the order Tab visits its controls in,
// which button Enter and Esc press, what the arrows do in a spin box. Every
// renderer asks these, so that the windows behave alike on each.
#pragma once

#include <vector>

#include "controls/control.h"

namespace korvel::controls {

class Form;

// The keys the form model decides on; every other key is the focused
// control's own.
enum class Key { kEnter, kEscape, kUp, kDown, kPageUp, kPageDown };

// Whether the control takes the keyboard focus at all: a control of a kind
// that can, with a place in its container's tab order.
bool TakesFocus(const Control& control);

// The controls of a container in the order Tab visits them: by their tab
// order, those without one last.
std::vector<Control*> TabOrdered(const Control& container);

// Every control of a container that takes the focus, in the order Tab
// visits them: a container's own controls come where the container stands
// in its container's order.
std::vector<Control*> FocusChain(const Control& container);

// The enabled, shown button of the form that Enter presses, and the one
// that Esc presses; none when the form has none.
Button* DefaultButton(const Form& form);
Button* CancelButton(const Form& form);

// Whether the form, rather than the focused control, takes the key:
//   - Enter, except in a spin box, which takes it as a character (and
//     refuses it);
//   - Esc;
//   - the arrows and the page keys in a spin box.
// `focused` is the control with the keyboard focus, or none.
bool FormTakesKey(Key key, const Control* focused);

// Presses a key the form takes, and returns whether it took it:
//   - Enter on a push button runs that button, as Space does; anywhere
//     else it presses the default button;
//   - Esc presses the cancel button;
//   - Up and Down step a spin box by one; PageUp and PageDown do nothing
//     there.
// A key the form leaves is for the focused control.
bool PressKey(Form& form, Key key, Control* focused);

}  // namespace korvel::controls
