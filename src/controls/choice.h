// SPDX-License-Identifier: GPL-3.0-or-later
// Check boxes and radio buttons: two-state controls whose click handler is
// their rule and runs on every real change of state, from the user or code.
#pragma once

#include "controls/control.h"

namespace korvel::controls {

class CheckBox : public Control {
 public:
  CheckBox(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kCheckBox) {}

  bool checked() const { return checked_; }
  // Runs the click handler when the state really changes; a no-op runs
  // nothing.
  void SetChecked(bool checked);
  // A user's click toggles the box.
  void Click() override { SetChecked(!checked_); }

 private:
  bool checked_ = false;
};

class RadioButton : public Control {
 public:
  RadioButton(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kRadioButton) {}

  bool checked() const { return checked_; }
  // Selecting deselects the other radio buttons of the same container
  // silently, then runs this button's handler. Deselecting touches this
  // button only and runs nothing.
  void SetChecked(bool checked);
  // A user's click selects the button.
  void Click() override { SetChecked(true); }

 private:
  bool checked_ = false;
};

}  // namespace korvel::controls
