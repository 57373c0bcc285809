// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/keyboard.h"

#include <algorithm>
#include <climits>

#include "controls/form.h"
#include "controls/spin_edit.h"

namespace korvel::controls {
namespace {

// Decides in which order Tab reaches the controls and what the form's own keys do. TakesFocus
// combines a control's kind with its tab order, TabOrdered sorts one container's children, and
// FocusChain walks the tree with both. PressKey first asks FormTakesKey, then clicks a button or
// steps the focused spin box. Nothing is kept between calls.
bool FocusableKind(Kind kind) {
  switch (kind) {
    case Kind::kTabbedNotebook:
    case Kind::kCheckBox:
    case Kind::kRadioButton:
    case Kind::kSpinEdit:
    case Kind::kEdit:
    case Kind::kPasswordEdit:
    case Kind::kComboBox:
    case Kind::kPushButton:
    case Kind::kBitBtn:
    case Kind::kDirectoryList:
    case Kind::kDriveList:
      return true;
    default:
      return false;
  }
}

bool IsPushButton(const Control& control) {
  return control.kind() == Kind::kPushButton || control.kind() == Kind::kBitBtn;
}

// Searches in creation order, so the first of several matching buttons wins. The role is
// is_default or is_cancel, passed as a member pointer; a disabled or hidden button is passed over
// and a later one may match.
Button* FirstButton(const Form& form, bool (Button::*role)() const) {
  for (const auto& control : form.controls()) {
    auto* button = dynamic_cast<Button*>(control.get());
    if (button && button->enabled() && button->visible() && (button->*role)()) {
      return button;
    }
  }
  return nullptr;
}

void CollectFocusChain(const Control& container, std::vector<Control*>& chain) {
  for (Control* child : TabOrdered(container)) {
    // A child comes before its own descendants, and one that takes no focus, such as a panel, is
    // still searched.
    if (TakesFocus(*child)) chain.push_back(child);
    CollectFocusChain(*child, chain);
  }
}

}  // namespace

bool TakesFocus(const Control& control) {
  return control.tab_order() >= 0 && FocusableKind(control.kind());
}

std::vector<Control*> TabOrdered(const Control& container) {
  std::vector<Control*> children = container.children();
  // A negative order counts as INT_MAX: orders 2, -1, 0 come out as 0, 2, -1. The stable sort
  // leaves equal orders in child order.
  std::ranges::stable_sort(children, {}, [](const Control* control) {
    return control->tab_order() < 0 ? INT_MAX : control->tab_order();
  });
  return children;
}

std::vector<Control*> FocusChain(const Control& container) {
  std::vector<Control*> chain;
  CollectFocusChain(container, chain);
  return chain;
}

Button* DefaultButton(const Form& form) {
  return FirstButton(form, &Button::is_default);
}

Button* CancelButton(const Form& form) {
  return FirstButton(form, &Button::is_cancel);
}

bool FormTakesKey(Key key, const Control* focused) {
  const bool in_spin_box = focused && focused->kind() == Kind::kSpinEdit;
  switch (key) {
    case Key::kEnter:
      return !in_spin_box;
    case Key::kEscape:
      return true;
    case Key::kUp:
    case Key::kDown:
    case Key::kPageUp:
    case Key::kPageDown:
      return in_spin_box;
  }
  return false;
}

bool PressKey(Form& form, Key key, Control* focused) {
  if (!FormTakesKey(key, focused)) return false;
  Button* pressed = nullptr;
  switch (key) {
    case Key::kEnter:
      // A focused push button wins over the default one.
      if (focused && IsPushButton(*focused)) {
        focused->Click();
        return true;
      }
      pressed = DefaultButton(form);
      break;
    case Key::kEscape:
      pressed = CancelButton(form);
      break;
    case Key::kUp:
    case Key::kDown:
      // FormTakesKey lets the arrows through only with a spin box focused, so the pointer is not
      // null here.
      static_cast<SpinEdit*>(focused)->Step(key == Key::kUp ? 1 : -1);
      return true;
    case Key::kPageUp:
    case Key::kPageDown:
      return true;  // a spin box steps by one only
  }
  // The key counts as taken even when no button was found.
  if (pressed) pressed->Click();
  return true;
}

}  // namespace korvel::controls
