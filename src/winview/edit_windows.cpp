// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "controls/keyboard.h"
#include "platform/win32/wide_text.h"
#include "winview/control_families.h"
#include "winview/look.h"
#include "winview/typed.h"

namespace korvel::winview {

using controls::Kind;
using controls::Property;
using platform::Narrow;
using platform::Widen;

namespace {

// ---------------------------------------------------------------------------
// Text inputs.

// Edit box and password box: typing sets the model's text.
class EditWindow : public ControlWindow {
 public:
  EditWindow(controls::Edit& model, const Site& site)
      : ControlWindow(model), edit_(model) {
    const DWORD password =
        model.kind() == Kind::kPasswordEdit ? ES_PASSWORD : 0;
    Adopt(Create(site, L"EDIT", ES_AUTOHSCROLL | password | TabStop(model),
                 WS_EX_CLIENTEDGE),
          true);
  }

  void Mirror(Property property) override {
    ControlWindow::Mirror(property);
    if (property == Property::kText) {
      SetTextQuietly(hwnd(), Widen(edit_.text()));
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (code == EN_CHANGE && !quiet()) {
      const Typed typed(hwnd(), false);
      edit_.SetText(typed.text());
      typed.PutCaretBack();
    }
  }

 private:
  controls::Edit& edit_;
};

// A spin box: an edit with up and down arrows beside it. The text is the
// model's: what is typed stays as typed until the box is left, and the
// arrows step through the model.
class SpinEditWindow : public ControlWindow {
 public:
  SpinEditWindow(controls::SpinEdit& model, const Site& site)
      : ControlWindow(model), spin_(model), beep_(site.beep) {
    Adopt(Create(site, L"EDIT", ES_AUTOHSCROLL | TabStop(model),
                 WS_EX_CLIENTEDGE),
          true);
    arrows_ = CreateWindowExW(
        0, UPDOWN_CLASSW, L"",
        WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, 0, 0, 0, 0,
        site.parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(site.next_id())),
        Instance(), nullptr);
    // Up counts up, as the range runs from the minimum to the maximum.
    SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(model.min()),
                 static_cast<LPARAM>(model.max()));
    Adopt(arrows_, false);
    wchar_t separator[4] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
    decimal_separator_ = separator[0];
  }

  void Mirror(Property property) override {
    ControlWindow::Mirror(property);
    if (property == Property::kText) {
      SetTextQuietly(hwnd(), Widen(spin_.text()));
    }
    if (property == Property::kFont) {
      // The narrow boxes need the room of the font's own margins.
      SendMessageW(hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELPARAM(1, 1));
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (code == EN_CHANGE && !quiet()) {
      spin_.SetText(Narrow(WindowText(hwnd())));
    }
  }

  std::optional<LRESULT> OnNotify(const NMHDR& header) override {
    if (header.code != UDN_DELTAPOS) return std::nullopt;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    spin_.Step(change.iDelta > 0 ? 1 : -1);
    return TRUE;  // the arrows keep no position of their own
  }

 protected:
  // The arrows join the edit's frame at its right edge, and the two fill
  // the place.
  void Place() override {
    const controls::Place& place = model().place();
    MoveWindow(hwnd(), place.left, place.top, place.width, place.height, TRUE);
    SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd()), 0);
    RECT arrows;
    GetWindowRect(arrows_, &arrows);
    MapWindowPoints(nullptr, GetParent(arrows_),
                    reinterpret_cast<POINT*>(&arrows), 2);
    const int short_by = place.left + place.width - arrows.right;
    if (short_by == 0) return;
    RECT edit;
    GetWindowRect(hwnd(), &edit);
    SetWindowPos(hwnd(), nullptr, 0, 0, edit.right - edit.left + short_by,
                 place.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(arrows_, nullptr, arrows.left + short_by, arrows.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  std::optional<LRESULT> OnMessage(HWND, UINT message, WPARAM wparam,
                                   LPARAM) override {
    switch (message) {
      case WM_CHAR:
        if (!controls::SpinEdit::AcceptsCharacter(static_cast<char32_t>(wparam),
                                                  decimal_separator_)) {
          if (beep_) beep_();
          return 0;
        }
        return std::nullopt;
      case WM_KEYDOWN:
        if (const auto key = KeyOf(wparam);
            key && controls::PressKey(spin_.form(), *key, &spin_)) {
          return 0;
        }
        return std::nullopt;
      case WM_KILLFOCUS:
        // A menu or another window taking the focus does not leave the box.
        if (LeftWithinWindow(reinterpret_cast<HWND>(wparam))) spin_.Exit();
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

 private:
  static std::optional<controls::Key> KeyOf(WPARAM key) {
    switch (key) {
      case VK_UP:
        return controls::Key::kUp;
      case VK_DOWN:
        return controls::Key::kDown;
      case VK_PRIOR:
        return controls::Key::kPageUp;
      case VK_NEXT:
        return controls::Key::kPageDown;
      default:
        return std::nullopt;
    }
  }

  bool LeftWithinWindow(HWND focus) const {
    return focus && GetAncestor(focus, GA_ROOT) == GetAncestor(hwnd(), GA_ROOT);
  }

  controls::SpinEdit& spin_;
  Beeper beep_;
  HWND arrows_ = nullptr;
  char32_t decimal_separator_ = U'.';
};

}  // namespace

std::unique_ptr<ControlWindow> MakeEditWindow(controls::Edit& model,
                                              const Site& site) {
  return std::make_unique<EditWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeSpinEditWindow(controls::SpinEdit& model,
                                                  const Site& site) {
  return std::make_unique<SpinEditWindow>(model, site);
}

}  // namespace korvel::winview
