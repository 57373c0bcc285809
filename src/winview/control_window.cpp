// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/control_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "controls/keyboard.h"
#include "platform/win32/wide_text.h"
#include "winview/look.h"

namespace korvel::winview {

using controls::Kind;
using controls::Property;
using platform::Widen;

namespace {

// The control each window is a part of. Kept here rather than in a window
// property: the controls look themselves up on every message, and a
// property costs a call into the window manager (under Wine, a trip to its
// server) each time.
std::unordered_map<HWND, ControlWindow*>& Owners() {
  static std::unordered_map<HWND, ControlWindow*> owners;
  return owners;
}

// Forgets the window's part in the control, unless a new window took its
// handle over meanwhile.
void Disown(HWND window, const ControlWindow* control) {
  const auto found = Owners().find(window);
  if (found != Owners().end() && found->second == control) {
    Owners().erase(found);
  }
}

// Windows that hold controls and have no behaviour of their own: pages and
// panels. The control they show handles their messages.
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  if (auto routed = RouteToControl(message, wparam, lparam)) return *routed;
  return DefWindowProcW(window, message, wparam, lparam);
}

bool IsInput(Kind kind) {
  switch (kind) {
    case Kind::kSpinEdit:
    case Kind::kEdit:
    case Kind::kPasswordEdit:
    case Kind::kComboBox:
    case Kind::kDirectoryList:
    case Kind::kDriveList:
      return true;
    default:
      return false;
  }
}

}  // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

DWORD TabStop(const controls::Control& control) {
  return controls::TakesFocus(control) ? WS_TABSTOP : 0;
}

void RegisterWindowClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                          ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&common);
    for (const wchar_t* name : {kPageClass, kPanelClass}) {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof(window_class);
      window_class.lpfnWndProc = ContainerProc;
      window_class.hInstance = Instance();
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      window_class.lpszClassName = name;
      RegisterClassExW(&window_class);
    }
  });
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::optional<LRESULT> RouteToControl(UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (auto* control = ControlWindow::Of(reinterpret_cast<HWND>(lparam))) {
        control->OnCommand(HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (auto* control = ControlWindow::Of(header.hwndFrom)) {
        return control->OnNotify(header);
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (auto* control = ControlWindow::Of(reinterpret_cast<HWND>(lparam))) {
        return control->OnColour(message, reinterpret_cast<HDC>(wparam));
      }
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item.CtlType == ODT_MENU) break;
      if (auto* control = ControlWindow::Of(item.hwndItem)) {
        if (control->OnDrawItem(item)) return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// What every control does alike.

ControlWindow::~ControlWindow() {
  for (auto& [window, original] : originals_) {
    if (IsWindow(window)) {
      SetWindowLongPtrW(window, GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(original));
    }
  }
  for (HWND window : parts_) Disown(window, this);
}

ControlWindow* ControlWindow::Of(HWND window) {
  // A part the control does not know of, as the edit line of a drop-down
  // box, belongs to the control its parent belongs to.
  for (int depth = 0; window && depth < 2; ++depth) {
    if (const auto found = Owners().find(window); found != Owners().end()) {
      return found->second;
    }
    if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) break;
    window = GetParent(window);
  }
  return nullptr;
}

HWND ControlWindow::Create(const Site& site, const wchar_t* window_class,
                           DWORD style, DWORD extended_style) {
  const controls::Place& place = model_.place();
  HWND window = CreateWindowExW(
      extended_style, window_class, Caption().c_str(),
      WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.width,
      place.height, site.parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(site.next_id())), Instance(),
      nullptr);
  hwnd_ = window;
  placed_ = {place.left, place.top, place.left + place.width,
             place.top + place.height};
  return window;
}

std::wstring ControlWindow::Caption() const {
  switch (caption_) {
    case CaptionShown::kWithAccessKeys:
      return CaptionText(model_.caption());
    case CaptionShown::kAsTyped:
      return Widen(model_.caption());
    case CaptionShown::kNone:
      break;
  }
  return {};
}

void ControlWindow::Adopt(HWND window, bool subclass) {
  Owners()[window] = this;
  parts_.push_back(window);
  if (subclass) {
    originals_[window] = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  }
}

LRESULT CALLBACK ControlWindow::SubclassProc(HWND window, UINT message,
                                             WPARAM wparam, LPARAM lparam) {
  ControlWindow* control = Owners().at(window);
  const auto original = control->originals_.find(window);
  if (message == WM_NCDESTROY) {
    const WNDPROC own = original->second;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    Disown(window, control);
    control->originals_.erase(original);
    std::erase(control->parts_, window);
    return CallWindowProcW(own, window, message, wparam, lparam);
  }
  if (auto handled = control->OnEnter(window, message, wparam, lparam)) {
    return *handled;
  }
  if (auto handled = control->OnMessage(window, message, wparam, lparam)) {
    return *handled;
  }
  return CallWindowProcW(original->second, window, message, wparam, lparam);
}

std::optional<LRESULT> ControlWindow::OnMessage(HWND, UINT, WPARAM, LPARAM) {
  return std::nullopt;
}

LRESULT ControlWindow::Original(HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  return CallWindowProcW(originals_.at(window), window, message, wparam,
                         lparam);
}

// The dialog manager turns Enter and Esc into the form's commands (see
// FormWindow::OnCommand) unless the control asks for them: it asks for one
// that the form leaves to it, as a spin box takes Enter as a character.
std::optional<LRESULT> ControlWindow::OnEnter(HWND window, UINT message,
                                              WPARAM wparam, LPARAM lparam) {
  if (message != WM_GETDLGCODE) return std::nullopt;
  const auto* key = reinterpret_cast<const MSG*>(lparam);
  if (!key || key->message != WM_KEYDOWN) return std::nullopt;
  const bool leaves =
      (key->wParam == VK_RETURN &&
       !controls::FormTakesKey(controls::Key::kEnter, &model_)) ||
      (key->wParam == VK_ESCAPE &&
       !controls::FormTakesKey(controls::Key::kEscape, &model_));
  if (!leaves) return std::nullopt;
  return Original(window, message, wparam, lparam) | DLGC_WANTMESSAGE;
}

void ControlWindow::MirrorNew(std::span<const Property> properties) {
  settling_ = true;
  for (Property property : properties) Mirror(property);
  settling_ = false;
  Place();
}

void ControlWindow::Mirror(Property property) {
  switch (property) {
    case Property::kEnabled:
      for (HWND part : parts_) {
        const bool enabled = IsWindowEnabled(part) != FALSE;
        if (enabled != model_.enabled()) EnableWindow(part, model_.enabled());
      }
      break;
    case Property::kVisible:
      for (HWND part : parts_) {
        ShowWindow(part, model_.visible() ? SW_SHOWNA : SW_HIDE);
      }
      break;
    case Property::kPlace:
      if (!settling_) Place();
      break;
    case Property::kFont:
      SendMessageW(hwnd_, WM_SETFONT,
                   reinterpret_cast<WPARAM>(FontOf(model_.font())), !settling_);
      break;
    case Property::kColour:
      if (settling_) break;  // a new window is painted anyway
      for (HWND part : parts_) InvalidateRect(part, nullptr, TRUE);
      break;
    case Property::kCaption:
      // A new window has its caption from its creation.
      if (!settling_ && caption_ != CaptionShown::kNone) {
        SetWindowTextW(hwnd_, Caption().c_str());
      }
      break;
    default:
      break;
  }
  // A new font changes the room a caption needs and the height Windows
  // gives a drop-down box: the control is placed again. A caption wider
  // than its place widens the control to the right, as a self-sizing
  // caption does.
  if (!settling_ && (property == Property::kFont ||
                     (property == Property::kCaption && CaptionWidth() > 0))) {
    Place();
  }
}

void ControlWindow::Place() {
  const controls::Place& place = model_.place();
  const RECT wanted{place.left, place.top,
                    place.left + std::max(place.width, CaptionWidth()),
                    place.top + place.height};
  if (EqualRect(&wanted, &placed_)) return;
  MoveWindow(hwnd_, wanted.left, wanted.top, wanted.right - wanted.left,
             wanted.bottom - wanted.top, TRUE);
  placed_ = wanted;
}

// Measured in a memory device context like the screen, kept for the
// program's life: a window's own context is a call into the window manager
// (under Wine, trips to its server) for every caption measured.
int ControlWindow::TextWidth(const std::wstring& text) const {
  static const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, FontOf(model_.font()));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  return size.cx;
}

std::optional<LRESULT> ControlWindow::OnColour(UINT message, HDC dc) {
  SetTextColor(dc, TextColourOf(model_.font().colour));
  if (IsInput(model_.kind()) && message != WM_CTLCOLORLISTBOX) {
    SetBkColor(dc, ColourOf(model_.colour()));
    return reinterpret_cast<LRESULT>(BrushOf(model_.colour()));
  }
  if (message == WM_CTLCOLORLISTBOX) return std::nullopt;
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void ControlWindow::SetTextQuietly(HWND window, const std::wstring& text) {
  if (WindowText(window) == text) return;
  ++quiet_;
  SetWindowTextW(window, text.c_str());
  --quiet_;
}

}  // namespace korvel::winview
