// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows do on keys beyond the controls' own semantics: which
// button Enter and Esc press, what Enter does on the focused control, the
// order Tab visits the controls in, what the arrow keys step in a spin box.
// Each decision is one function here, and the renderer asks only these.
#pragma once

#include <optional>
#include <vector>

#include "controls/control.h"
#include "controls/form.h"

namespace korvel::winview {

// The enabled, shown button of the form that Enter presses, and the one Esc
// presses; none when the form has none.
controls::Button* DefaultButton(const controls::Form& form);
controls::Button* CancelButton(const controls::Form& form);

enum class EnterKey {
  kPressDefault,  // the form's default button
  kClick,         // the focused control runs its handler, as Space does
  kOpen,          // the highlighted line of a folder list opens
  kType,          // a character like any other, which a spin box refuses
};
EnterKey EnterOn(const controls::Control& focused);

// The controls of a container in the order Tab visits them: by their tab
// order, those without one last. Tab visits the controls inside a container
// where the container stands in its own container's order.
std::vector<controls::Control*> TabOrdered(const controls::Control& container);

// Whether the control takes the keyboard focus at all.
bool TakesFocus(const controls::Control& control);

enum class SpinKey { kUp, kDown, kPageUp, kPageDown };
// How far a key steps a spin box: the arrow keys by one, the page keys not
// at all.
std::optional<int> SpinStep(SpinKey key);

}  // namespace korvel::winview
