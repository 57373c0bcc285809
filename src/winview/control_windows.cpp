// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/control_windows.h"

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
using platform::Narrow;
using platform::Widen;

namespace {

constexpr wchar_t kPageClass[] = L"KorvelPage";
constexpr wchar_t kPanelClass[] = L"KorvelPanel";

constexpr int kFolderItemHeight = 16;
constexpr int kFolderIndent = 8;
constexpr int kPictureSize = 16;
// The room of a check box's or radio button's mark and the gap after it.
constexpr int kMarkWidth = 13 + 4;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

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

// A control's focus style: a tab stop when it takes the focus.
DWORD TabStop(const controls::Control& control) {
  return controls::TakesFocus(control) ? WS_TABSTOP : 0;
}

}  // namespace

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
  for (Property property : properties) {
    // A window shows with its form unless its control is hidden.
    if (property == Property::kVisible && model_.visible()) continue;
    Mirror(property);
  }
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

namespace {

// ---------------------------------------------------------------------------
// Check boxes and radio buttons: the model decides the state and, for radio
// buttons, who else loses it.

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

// ---------------------------------------------------------------------------
// Labels and pictures.

class LabelWindow : public ControlWindow {
 public:
  LabelWindow(controls::Label& model, const Site& site)
      : ControlWindow(model, CaptionShown::kAsTyped), label_(model) {
    Adopt(Create(site, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY),
          true);
  }

  void OnCommand(WORD code, HWND) override {
    if (code == STN_CLICKED) model().Click();
  }

 protected:
  int CaptionWidth() const override {
    return TextWidth(Widen(model().caption()));
  }

  std::optional<LRESULT> OnMessage(HWND, UINT message, WPARAM,
                                   LPARAM) override {
    if (message == WM_SETCURSOR && !label_.link().empty()) {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    }
    return std::nullopt;
  }

  std::optional<LRESULT> OnColour(UINT message, HDC dc) override {
    SetBkMode(dc, TRANSPARENT);
    return ControlWindow::OnColour(message, dc);
  }

 private:
  controls::Label& label_;
};

class ImageWindow : public ControlWindow {
 public:
  ImageWindow(controls::Image& model, const Site& site) : ControlWindow(model) {
    Adopt(Create(site, L"STATIC", SS_ICON | SS_REALSIZECONTROL), false);
    const controls::Place& place = model.place();
    SendMessageW(hwnd(), STM_SETICON,
                 reinterpret_cast<WPARAM>(PictureOf(
                     model.picture(), std::max(place.width, place.height))),
                 0);
  }
};

// ---------------------------------------------------------------------------
// Buttons.

class PushButtonWindow : public ControlWindow {
 public:
  PushButtonWindow(controls::Button& model, const Site& site)
      : PushButtonWindow(
            model, site,
            model.is_default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) {}

  void OnCommand(WORD code, HWND) override {
    if (code == BN_CLICKED) model().Click();
  }

 protected:
  PushButtonWindow(controls::Button& model, const Site& site, DWORD type)
      : ControlWindow(model, CaptionShown::kWithAccessKeys), button_(model) {
    Adopt(Create(site, L"BUTTON", type | TabStop(model)), true);
  }

  // The button's picture, grey while it is disabled, and its caption, side
  // by side in the middle of the rect, in the button's font.
  void DrawFace(HDC dc, RECT rect) const {
    const bool enabled = model().enabled();
    const std::wstring caption = Widen(model().caption());
    const HICON picture =
        button_.picture().empty()
            ? nullptr
            : PictureOf(button_.picture(), kPictureSize, !enabled);
    const HGDIOBJ old = SelectObject(dc, FontOf(model().font()));
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()),
                          &text);
    const int gap = picture && !caption.empty() ? 4 : 0;
    const int picture_width = picture ? kPictureSize : 0;
    int left = rect.left +
               (rect.right - rect.left - picture_width - gap - text.cx) / 2;
    if (picture) {
      DrawIconEx(dc, left,
                 rect.top + (rect.bottom - rect.top - kPictureSize) / 2,
                 picture, kPictureSize, kPictureSize, 0, nullptr, DI_NORMAL);
      left += picture_width + gap;
    }
    RECT text_rect{left, rect.top, rect.right, rect.bottom};
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (enabled) {
      SetTextColor(dc, TextColourOf(model().font().colour));
    } else {
      // Greyed as the system greys a disabled caption: white under grey.
      OffsetRect(&text_rect, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, caption.c_str(), -1, &text_rect, kFormat);
      OffsetRect(&text_rect, -1, -1);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextW(dc, caption.c_str(), -1, &text_rect, kFormat);
    SelectObject(dc, old);
  }

  controls::Button& button_;
};

// A push button with a picture beside its caption, drawn here: a picture
// and a caption together are beyond the classic button.
class PictureButtonWindow : public PushButtonWindow {
 public:
  PictureButtonWindow(controls::Button& model, const Site& site)
      : PushButtonWindow(model, site, BS_OWNERDRAW) {}

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    RECT rect = item.rcItem;
    if (button_.is_default() || focused) {
      FrameRect(item.hDC, &rect,
                static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&rect, -1, -1);
    }
    DrawFrameControl(item.hDC, &rect, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    RECT content = rect;
    if (pushed) OffsetRect(&content, 1, 1);
    DrawFace(item.hDC, content);
    if (focused) {
      InflateRect(&rect, -3, -3);
      DrawFocusRect(item.hDC, &rect);
    }
    return true;
  }
};

// A flat button: no frame until the mouse is over it, and it never takes the
// focus, so a spin box being typed into is not left.
class SpeedButtonWindow : public PushButtonWindow {
 public:
  SpeedButtonWindow(controls::Button& model, const Site& site)
      : PushButtonWindow(model, site, BS_OWNERDRAW) {
    SetWindowLongW(hwnd(), GWL_STYLE,
                   GetWindowLongW(hwnd(), GWL_STYLE) & ~WS_TABSTOP);
  }

  void Mirror(Property property) override {
    PushButtonWindow::Mirror(property);
    if (property == Property::kEnabled) InvalidateRect(hwnd(), nullptr, TRUE);
  }

  void OnCommand(WORD, HWND) override {}

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (pressed_ && inside_) {
      DrawEdge(item.hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
      OffsetRect(&rect, 1, 1);
    } else if (hot_ && model().enabled()) {
      DrawEdge(item.hDC, &rect, BDR_RAISEDINNER, BF_RECT);
    }
    DrawFace(item.hDC, rect);
    return true;
  }

 protected:
  // The button's own mouse handling would take the focus: a press is
  // followed here instead, and the button clicks on its own release.
  std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM,
                                   LPARAM lparam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (model().enabled()) {
          SetCapture(window);
          pressed_ = inside_ = true;
          InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
      case WM_MOUSEMOVE: {
        if (!hot_) {
          hot_ = true;
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
          TrackMouseEvent(&track);
        }
        RECT client;
        GetClientRect(window, &client);
        inside_ =
            PtInRect(&client, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        const bool click = inside_;
        ReleaseCapture();
        if (click) model().Click();
        return 0;
      }
      case WM_CAPTURECHANGED:
        pressed_ = false;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      case WM_MOUSELEAVE:
        hot_ = false;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      case WM_SETFOCUS:
      case WM_KEYDOWN:
      case WM_KEYUP:
        return 0;
      default:
        return std::nullopt;
    }
  }

 private:
  bool hot_ = false;
  bool pressed_ = false;
  bool inside_ = false;
};

// ---------------------------------------------------------------------------
// Text inputs.

// What was typed into an edit, or into a drop-down box's text line, and
// where the caret stood, counted from the end of the text. When the model
// keeps another text than the one typed (a character the code page lacks
// becomes "?"), the window shows the model's and the caret goes back to the
// same distance from the end, where typing goes on, not to the start.
class Typed {
 public:
  Typed(HWND window, bool drop_down)
      : window_(window), drop_down_(drop_down), text_(WindowText(window)) {
    DWORD end = 0;
    SendMessageW(window, drop_down ? CB_GETEDITSEL : EM_GETSEL, 0,
                 reinterpret_cast<LPARAM>(&end));
    from_end_ = text_.size() - std::min<std::size_t>(end, text_.size());
  }

  std::string text() const { return Narrow(text_); }

  void PutCaretBack() const {
    const std::wstring shown = WindowText(window_);
    if (shown == text_) return;
    const std::size_t length = shown.size();
    const auto caret = static_cast<WORD>(length - std::min(from_end_, length));
    if (drop_down_) {
      SendMessageW(window_, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
    } else {
      SendMessageW(window_, EM_SETSEL, caret, caret);
    }
  }

 private:
  HWND window_;
  bool drop_down_;
  std::wstring text_;
  std::size_t from_end_ = 0;
};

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

// ---------------------------------------------------------------------------
// Drop-down boxes.

// The height of a drop-down box with its list open.
constexpr int kDropDownHeight = 160;

// A drop-down box's list follows the model's items; its place is the closed
// box.
class DropDownWindow : public ControlWindow {
 protected:
  DropDownWindow(controls::Control& model, const Site& site, DWORD type)
      : ControlWindow(model) {
    Adopt(Create(site, WC_COMBOBOXW, type | WS_VSCROLL | TabStop(model)), true);
  }

  void ShowItems(const std::vector<std::string>& items) {
    ++listing_;
    SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
      SendMessageW(hwnd(), CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
    --listing_;
  }
  // Whether the list is being filled from the model.
  bool listing() const { return listing_ > 0; }
  // The item the user chose from the list; none while the list is filled.
  std::optional<std::size_t> Chosen() const {
    const LRESULT index = SendMessageW(hwnd(), CB_GETCURSEL, 0, 0);
    if (listing() || index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
  }

  void Place() override {
    const controls::Place& place = model().place();
    MoveWindow(hwnd(), place.left, place.top, place.width, kDropDownHeight,
               TRUE);
    FitSelectionField(place.height);
  }

 private:
  // The closed box is as high as its selection field and the field's
  // frame, one pixel for one. The height read back for the field need not
  // be the one set (Wine adds two), so a first setting is corrected once.
  void FitSelectionField(int height) {
    const auto closed_height = [this] {
      RECT closed;
      GetWindowRect(hwnd(), &closed);
      return static_cast<int>(closed.bottom - closed.top);
    };
    auto field = static_cast<int>(
        SendMessageW(hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int tries = 0; tries < 2; ++tries) {
      const int missing = height - closed_height();
      if (missing == 0 || field + missing <= 0) return;
      field += missing;
      SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
  }

  int listing_ = 0;
};

// Editable drop-down box: any text can be typed; picking an item copies it
// into the text line through the model.
class ComboBoxWindow : public DropDownWindow {
 public:
  ComboBoxWindow(controls::ComboBox& model, const Site& site)
      : DropDownWindow(model, site, CBS_DROPDOWN | CBS_AUTOHSCROLL),
        combo_(model) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(hwnd(), &info) && info.hwndItem) {
      Adopt(info.hwndItem, false);
    }
  }

  void Mirror(Property property) override {
    DropDownWindow::Mirror(property);
    if (property == Property::kItems) ShowItems(combo_.items());
    // Emptying the list empties the text line too.
    if (property == Property::kItems || property == Property::kText) {
      SetTextQuietly(hwnd(), Widen(combo_.text()));
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (quiet() || listing()) return;
    if (code == CBN_EDITCHANGE) {
      const Typed typed(hwnd(), true);
      combo_.SetText(typed.text());
      typed.PutCaretBack();
    } else if (code == CBN_SELCHANGE) {
      if (const auto item = Chosen()) combo_.PickItem(*item);
    }
  }

 private:
  controls::ComboBox& combo_;
};

// A drop-down list that only offers its items (the drives).
class DriveListWindow : public DropDownWindow {
 public:
  DriveListWindow(controls::DriveList& model, const Site& site)
      : DropDownWindow(model, site, CBS_DROPDOWNLIST), drives_(model) {}

  void Mirror(Property property) override {
    DropDownWindow::Mirror(property);
    if (property == Property::kItems) ShowItems(drives_.items());
    if (property == Property::kItems || property == Property::kSelection) {
      const auto selected = drives_.selected();
      SendMessageW(
          hwnd(), CB_SETCURSEL,
          selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1),
          0);
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (code != CBN_SELCHANGE) return;
    if (const auto item = Chosen()) drives_.Choose(*item);
  }

 private:
  controls::DriveList& drives_;
};

// The folder list: the way to the current folder with open-folder pictures,
// the folders inside it with closed ones. A click highlights a line; a
// double click opens it.
class FolderListWindow : public ControlWindow {
 public:
  FolderListWindow(controls::FolderList& model, const Site& site)
      : ControlWindow(model), folders_(model) {
    Adopt(Create(site, WC_LISTBOXW,
                 LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                     LBS_NOINTEGRALHEIGHT | WS_VSCROLL | TabStop(model),
                 WS_EX_CLIENTEDGE),
          true);
    SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, kFolderItemHeight);
  }

  void Mirror(Property property) override {
    ControlWindow::Mirror(property);
    if (property == Property::kItems) {
      SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
      SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
      for (const controls::FolderItem& folder : folders_.items()) {
        SendMessageW(hwnd(), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(folder.caption).c_str()));
      }
      SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd(), nullptr, TRUE);
    }
    if (property == Property::kItems || property == Property::kSelection) {
      SendMessageW(hwnd(), LB_SETCURSEL, folders_.highlighted(), 0);
    }
  }

  void OnCommand(WORD code, HWND) override {
    const LRESULT line = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0);
    if (line < 0) return;
    if (code == LBN_SELCHANGE) {
      folders_.Highlight(static_cast<std::size_t>(line));
    } else if (code == LBN_DBLCLK) {
      folders_.Open(static_cast<std::size_t>(line));
    }
  }

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    if (item.itemID == static_cast<UINT>(-1) ||
        item.itemID >= folders_.items().size()) {
      return true;
    }
    const controls::FolderItem& folder = folders_.items()[item.itemID];
    const bool selected = item.itemState & ODS_SELECTED;
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect,
             GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int left = rect.left + 1 + folder.level * kFolderIndent;
    DrawIconEx(item.hDC, left,
               rect.top + (rect.bottom - rect.top - kPictureSize) / 2,
               FolderPicture(folder.open), kPictureSize, kPictureSize, 0,
               nullptr, DI_NORMAL);
    left += kPictureSize + 3;
    RECT text{left, rect.top, rect.right, rect.bottom};
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, Widen(folder.caption).c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &rect);
    return true;
  }

 private:
  // The shell's folder pictures, as its folder views show them.
  static HICON FolderPicture(bool open) {
    static HMODULE shell =
        LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    constexpr int kClosedFolder = 4;
    constexpr int kOpenFolder = 5;
    return static_cast<HICON>(
        LoadImageW(shell, MAKEINTRESOURCEW(open ? kOpenFolder : kClosedFolder),
                   IMAGE_ICON, kPictureSize, kPictureSize, LR_SHARED));
  }

  controls::FolderList& folders_;
};

template <class T>
T& As(controls::Control& control) {
  return dynamic_cast<T&>(control);
}

}  // namespace

std::unique_ptr<ControlWindow> CreateControlWindow(controls::Control& control,
                                                   const Site& site) {
  switch (control.kind()) {
    case Kind::kCheckBox:
      return std::make_unique<CheckBoxWindow>(As<controls::CheckBox>(control),
                                              site);
    case Kind::kRadioButton:
      return std::make_unique<RadioButtonWindow>(
          As<controls::RadioButton>(control), site);
    case Kind::kLabel:
      return std::make_unique<LabelWindow>(As<controls::Label>(control), site);
    case Kind::kImage:
      return std::make_unique<ImageWindow>(As<controls::Image>(control), site);
    case Kind::kPushButton:
      return std::make_unique<PushButtonWindow>(As<controls::Button>(control),
                                                site);
    case Kind::kBitBtn:
      return std::make_unique<PictureButtonWindow>(
          As<controls::Button>(control), site);
    case Kind::kSpeedButton:
      return std::make_unique<SpeedButtonWindow>(As<controls::Button>(control),
                                                 site);
    case Kind::kEdit:
    case Kind::kPasswordEdit:
      return std::make_unique<EditWindow>(As<controls::Edit>(control), site);
    case Kind::kSpinEdit:
      return std::make_unique<SpinEditWindow>(As<controls::SpinEdit>(control),
                                              site);
    case Kind::kComboBox:
      return std::make_unique<ComboBoxWindow>(As<controls::ComboBox>(control),
                                              site);
    case Kind::kDriveList:
      return std::make_unique<DriveListWindow>(As<controls::DriveList>(control),
                                               site);
    case Kind::kDirectoryList:
      return std::make_unique<FolderListWindow>(
          As<controls::FolderList>(control), site);
    default:
      throw std::logic_error(control.name() + " is no simple control");
  }
}

// ---------------------------------------------------------------------------
// Containers.

ContainerWindow::ContainerWindow(controls::Control& model, const Site& site)
    : ControlWindow(model, CaptionShown::kWithAccessKeys) {
  if (model.kind() == Kind::kGroupBox) {
    Adopt(Create(site, L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT), true);
  } else {
    Adopt(Create(site, kPanelClass, 0, WS_EX_CONTROLPARENT), true);
  }
}

std::optional<LRESULT> ContainerWindow::OnMessage(HWND window, UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam) {
  if (auto routed = RouteToControl(message, wparam, lparam)) return routed;
  switch (message) {
    case WM_NCHITTEST:
      // A group box lets the mouse through to what lies below; the hints of
      // the disabled controls inside it need the mouse here.
      return HTCLIENT;
    case WM_PAINT:
      if (model().kind() == Kind::kPanel) {
        // A lowered outer and a raised inner bevel.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT rect;
        GetClientRect(window, &rect);
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rect, -1, -1);
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

NotebookWindow::NotebookWindow(controls::TabbedNotebook& model,
                               const Site& site)
    : ControlWindow(model), notebook_(model) {
  Adopt(Create(site, WC_TABCONTROLW, WS_CLIPSIBLINGS | TabStop(model)), true);
}

std::unique_ptr<PageWindow> NotebookWindow::AddPage(controls::Page& page,
                                                    const Site& site) {
  const int index = static_cast<int>(pages_.size());
  const std::wstring caption = CaptionText(page.caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(hwnd(), TCM_INSERTITEMW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
  auto window = std::make_unique<PageWindow>(page, *this, index, site);
  pages_.push_back(window.get());
  PlacePage(window->hwnd());
  ShowCurrentPage();
  return window;
}

void NotebookWindow::ShowCaption(const PageWindow& page) {
  const std::wstring caption = CaptionText(page.model().caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(hwnd(), TCM_SETITEMW, static_cast<WPARAM>(page.index()),
               reinterpret_cast<LPARAM>(&item));
}

RECT NotebookWindow::TabRect(const controls::Page& page) const {
  RECT rect{};
  for (const PageWindow* window : pages_) {
    if (&window->model() == &page) {
      SendMessageW(hwnd(), TCM_GETITEMRECT,
                   static_cast<WPARAM>(window->index()),
                   reinterpret_cast<LPARAM>(&rect));
    }
  }
  return rect;
}

void NotebookWindow::Mirror(Property property) {
  ControlWindow::Mirror(property);
  if (property == Property::kPage || property == Property::kVisible) {
    ShowCurrentPage();
  }
}

std::optional<LRESULT> NotebookWindow::OnNotify(const NMHDR& header) {
  if (header.code != TCN_SELCHANGE) return std::nullopt;
  const LRESULT index = SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0);
  if (index >= 0) notebook_.SetPageIndex(static_cast<std::size_t>(index));
  ShowCurrentPage();
  return 0;
}

// The tab control gives up the pages' area, so that the pages beside it
// show there although it comes first in the focus order.
void NotebookWindow::Place() {
  const controls::Place& place = model().place();
  MoveWindow(hwnd(), place.left, place.top, place.width, place.height, TRUE);
  const RECT page = PageArea();
  HRGN shape = CreateRectRgn(0, 0, place.width, place.height);
  HRGN hole = CreateRectRgn(page.left, page.top, page.right, page.bottom);
  CombineRgn(shape, shape, hole, RGN_DIFF);
  DeleteObject(hole);
  SetWindowRgn(hwnd(), shape, TRUE);
  for (PageWindow* window : pages_) PlacePage(window->hwnd());
}

RECT NotebookWindow::PageArea() const {
  const controls::Place& place = model().place();
  return {kPageOrigin.x, kPageOrigin.y, place.width - kPageOrigin.x,
          place.height - kPageOrigin.x};
}

void NotebookWindow::PlacePage(HWND page) const {
  const controls::Place& place = model().place();
  const RECT area = PageArea();
  MoveWindow(page, place.left + area.left, place.top + area.top,
             area.right - area.left, area.bottom - area.top, TRUE);
}

void NotebookWindow::ShowCurrentPage() {
  const auto current = static_cast<int>(notebook_.page_index());
  if (SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0) != current) {
    SendMessageW(hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(current), 0);
  }
  for (PageWindow* window : pages_) {
    const bool shown = window->index() == current && model().visible() &&
                       window->model().visible();
    ShowWindow(window->hwnd(), shown ? SW_SHOWNA : SW_HIDE);
  }
}

PageWindow::PageWindow(controls::Page& model, NotebookWindow& notebook,
                       int index, const Site& site)
    : ControlWindow(model), notebook_(notebook), index_(index) {
  Adopt(Create(site, kPageClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT), false);
}

void PageWindow::Mirror(Property property) {
  switch (property) {
    case Property::kCaption:
      notebook_.ShowCaption(*this);
      break;
    case Property::kVisible:
      notebook_.Mirror(Property::kPage);
      break;
    case Property::kEnabled:
    case Property::kFont:
      ControlWindow::Mirror(property);
      break;
    default:  // the notebook places its pages
      break;
  }
}

}  // namespace korvel::winview
