// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/window_rules.h"

#include <algorithm>
#include <climits>

namespace korvel::winview {
namespace {

// Answers questions about keys and focus from the model alone, keeping no state between calls.
// DefaultButton and CancelButton share one search, which takes the wanted role as a member
// function and returns the first match in the form's own order, so a disabled or hidden button
// lets a later one take its role. TabOrdered and TakesFocus both read a negative tab order as
// having no place: the one sorts such controls last, the other refuses them the focus.
controls::Button* FirstButton(const controls::Form& form,
                              bool (controls::Button::*role)() const) {
  for (const auto& control : form.controls()) {
    auto* button = dynamic_cast<controls::Button*>(control.get());
    if (button && button->enabled() && button->visible() && (button->*role)()) {
      return button;
    }
  }
  return nullptr;
}

}  // namespace

controls::Button* DefaultButton(const controls::Form& form) {
  return FirstButton(form, &controls::Button::is_default);
}

controls::Button* CancelButton(const controls::Form& form) {
  return FirstButton(form, &controls::Button::is_cancel);
}

// Kinds not listed, check boxes and plain edits among them, leave Enter to the form's default
// button.
EnterKey EnterOn(const controls::Control& focused) {
  switch (focused.kind()) {
    case controls::Kind::kPushButton:
    case controls::Kind::kBitBtn:
      return EnterKey::kClick;
    case controls::Kind::kDirectoryList:
      return EnterKey::kOpen;
    case controls::Kind::kSpinEdit:
      return EnterKey::kType;
    default:
      return EnterKey::kPressDefault;
  }
}

std::vector<controls::Control*> TabOrdered(const controls::Control& container) {
  std::vector<controls::Control*> children = container.children();
  const auto key = [](const controls::Control* control) {
    // Orders 2, -1, 0 come out as 0, 2, -1. The sort is stable, so controls with equal orders, or
    // with none, keep the sequence the container gave them.
    return control->tab_order() < 0 ? INT_MAX : control->tab_order();
  };
  std::stable_sort(children.begin(), children.end(),
                   [&](const controls::Control* a, const controls::Control* b) {
                     return key(a) < key(b);
                   });
  return children;
}

bool TakesFocus(const controls::Control& control) {
  // Comes before the kind, so even a push button is refused the focus when its tab order is -1.
  if (control.tab_order() < 0) return false;
  switch (control.kind()) {
    case controls::Kind::kTabbedNotebook:
    case controls::Kind::kCheckBox:
    case controls::Kind::kRadioButton:
    case controls::Kind::kSpinEdit:
    case controls::Kind::kEdit:
    case controls::Kind::kPasswordEdit:
    case controls::Kind::kComboBox:
    case controls::Kind::kPushButton:
    case controls::Kind::kBitBtn:
    case controls::Kind::kDirectoryList:
    case controls::Kind::kDriveList:
      return true;
    default:
      return false;
  }
}

std::optional<int> SpinStep(SpinKey key) {
  switch (key) {
    case SpinKey::kUp:
      return 1;
    case SpinKey::kDown:
      return -1;
    case SpinKey::kPageUp:
    case SpinKey::kPageDown:
      break;
  }
  // No value, rather than a step of 0, tells the caller that the key does not step.
  return std::nullopt;
}

}  // namespace korvel::winview
