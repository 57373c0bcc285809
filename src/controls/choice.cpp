// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/choice.h"

namespace korvel::controls {

// Both setters ignore an unchanged state and store the new one before notifying observers and
// running the click handler, so those callbacks read the new value.
void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Notify(Property::kChecked);
  RunClickHandler();
}

void RadioButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  if (checked && parent()) {
    for (Control* sibling : parent()->children()) {
      auto* radio = dynamic_cast<RadioButton*>(sibling);
      if (radio && radio != this && radio->checked_) {
        // Cleared directly, while this button is still unchecked, so the sibling's observers are
        // told first.
        radio->checked_ = false;
        radio->Notify(Property::kChecked);
      }
    }
  }
  checked_ = checked;
  Notify(Property::kChecked);
  if (checked) RunClickHandler();
}

}  // namespace korvel::controls
