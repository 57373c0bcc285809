// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <optional>

#include "platform/win32/wide_text.h"
#include "winview/control_families.h"

namespace korvel::winview {

using controls::Property;
using platform::Widen;

namespace {

// ---------------------------------------------------------------------------
// Check boxes and radio buttons: the model decides the state and, for radio
// buttons, who else loses it.

// The room of a check box's or radio button's mark and the gap after it.
constexpr int kMarkWidth = 13 + 4;

template <class Model>
class TwoStateWindow : public ControlWindow {
 public:
  TwoStateWindow(Model& model, const Site& site, DWORD type)
      : ControlWindow(model, CaptionShown::kWithAccessKeys), two_state_(model) {
    Adopt(Create(site, L"BUTTON", type | TabStop(model)), true);
  }

  void Mirror(Property property) override {
    ControlWindow::Mirror(property);
    if (property == Property::kChecked) {
      SendMessageW(hwnd(), BM_SETCHECK,
                   two_state_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (code == BN_CLICKED && !focusing_) model().Click();
  }

 protected:
  int CaptionWidth() const override {
    return kMarkWidth + TextWidth(Widen(model().caption()));
  }

  // Windows has a radio button that gets the focus from the keyboard click
  // itself, which would select it; here only a click or Space selects.
  std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) override {
    if (message != WM_SETFOCUS) return std::nullopt;
    focusing_ = true;
    const LRESULT result = Original(window, message, wparam, lparam);
    focusing_ = false;
    return result;
  }

 private:
  Model& two_state_;
  bool focusing_ = false;
};

class CheckBoxWindow : public TwoStateWindow<controls::CheckBox> {
 public:
  CheckBoxWindow(controls::CheckBox& model, const Site& site)
      : TwoStateWindow(model, site, BS_CHECKBOX) {}
};

// Windows makes only the checked radio button of a group a tab stop and
// moves the focus between them with the arrow keys. Here Tab visits every
// radio button that has a place in the tab order, as it visits every other
// control, and each is a group of its own, out of the arrow keys' way.
class RadioButtonWindow : public TwoStateWindow<controls::RadioButton> {
 public:
  RadioButtonWindow(controls::RadioButton& model, const Site& site)
      : TwoStateWindow(model, site, BS_RADIOBUTTON | WS_GROUP) {}

  void Mirror(Property property) override {
    TwoStateWindow::Mirror(property);
    if (property == Property::kChecked) {
      const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
      const LONG wanted =
          (style & ~WS_TABSTOP) | static_cast<LONG>(TabStop(model()));
      if (wanted != style) SetWindowLongW(hwnd(), GWL_STYLE, wanted);
    }
  }
};

}  // namespace

std::unique_ptr<ControlWindow> MakeCheckBoxWindow(controls::CheckBox& model,
                                                  const Site& site) {
  return std::make_unique<CheckBoxWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeRadioButtonWindow(
    controls::RadioButton& model, const Site& site) {
  return std::make_unique<RadioButtonWindow>(model, site);
}

}  // namespace korvel::winview
