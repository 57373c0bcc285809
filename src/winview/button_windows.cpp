// SPDX-License-Identifier: GPL-3.0-or-later
#include <windowsx.h>

#include <memory>
#include <optional>

#include "platform/win32/wide_text.h"
#include "winview/control_families.h"
#include "winview/look.h"

namespace korvel::winview {

using controls::Property;
using platform::Widen;

namespace {

// ---------------------------------------------------------------------------
// Buttons.

class PushButtonWindow : public ControlWindow {
 public:
  // The default style is read from the model once, here. Mirror() has no case that changes it
  // later on the existing window.
  PushButtonWindow(controls::Button& model, const Site& site)
      : PushButtonWindow(
            model, site,
            model.is_default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) {}

  // Reached through RouteToControl() when the parent gets the button's WM_COMMAND; codes other
  // than BN_CLICKED are dropped.
  void OnCommand(WORD code, HWND) override {
    if (code == BN_CLICKED) model().Click();
  }

 protected:
  // Derived classes pass their own button type here. Adopt() must follow Create(): only an adopted
  // window is found by RouteToControl(), and subclassing it lets OnEnter() and OnMessage() see its
  // messages first.
  PushButtonWindow(controls::Button& model, const Site& site, DWORD type)
      : ControlWindow(model, CaptionShown::kWithAccessKeys), button_(model) {
    Adopt(Create(site, L"BUTTON", type | TabStop(model)), true);
  }

  // The button's picture, grey while it is disabled, and its caption, side
  // by side in the middle of the rect, in the button's font.
  void DrawFace(HDC dc, RECT rect) const {
    const bool enabled = model().enabled();
    // The caption is taken as typed, without doubled '&', because DT_NOPREFIX below draws '&' as
    // an ordinary character.
    const std::wstring caption = Widen(model().caption());
    const HICON picture =
        button_.picture().empty()
            ? nullptr
            : PictureOf(button_.picture(), kPictureSize, !enabled);
    // The font has to be selected before measuring, or the width would be that of another font and
    // the centring would be off.
    const HGDIOBJ old = SelectObject(dc, FontOf(model().font()));
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()),
                          &text);
    const int gap = picture && !caption.empty() ? 4 : 0;
    const int picture_width = picture ? kPictureSize : 0;
    // Picture, gap and text are centred as one block. In a rect 100 wide with a text of 40, (100 -
    // 16 - 4 - 40) / 2 puts the picture at 20 and the text at 40. A block wider than the rect
    // starts left of it.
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
    // The device context is only lent for the drawing, so it gets its former font back.
    SelectObject(dc, old);
  }

  // The same object as model(), kept as a Button because is_default() and picture() are asked of
  // it.
  controls::Button& button_;
};

// A push button with a picture beside its caption, drawn here: a picture
// and a caption together are beyond the classic button.
class PictureButtonWindow : public PushButtonWindow {
 public:
  // BS_OWNERDRAW takes the place of BS_DEFPUSHBUTTON, so OnDrawItem() has to show the default
  // state itself.
  PictureButtonWindow(controls::Button& model, const Site& site)
      : PushButtonWindow(model, site, BS_OWNERDRAW) {}

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    RECT rect = item.rcItem;
    if (button_.is_default() || focused) {
      // The black frame takes the outermost pixel, and the button face shrinks by one on each side
      // to leave it visible.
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
      // Measured from the already shrunken rect: a focused item of 100 by 30 has a face of 98 by
      // 28 and a focus rect of 92 by 22.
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
    // Takes away the tab stop the base constructor may have set, so the Tab key passes the button
    // by.
    SetWindowLongW(hwnd(), GWL_STYLE,
                   GetWindowLongW(hwnd(), GWL_STYLE) & ~WS_TABSTOP);
  }

  void Mirror(Property property) override {
    PushButtonWindow::Mirror(property);
    // The grey face is drawn in OnDrawItem(), so a change of the enabled state needs a full
    // redraw.
    if (property == Property::kEnabled) InvalidateRect(hwnd(), nullptr, TRUE);
  }

  // Click() is called on the mouse release in OnMessage(); acting on BN_CLICKED as well could
  // click twice.
  void OnCommand(WORD, HWND) override {}

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
    // Drawn from the members and not from item.itemState, since the system's button never sees the
    // mouse messages that OnMessage() answers. A press dragged off the button loses its sunken
    // edge but can still click if the mouse returns.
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
      // The second press of a quick pair arrives as a double click; left out, it would be lost.
      case WM_LBUTTONDBLCLK:
        if (model().enabled()) {
          // With the capture, moves and the release still arrive here when the mouse has left the
          // button.
          SetCapture(window);
          pressed_ = inside_ = true;
          InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
      case WM_MOUSEMOVE: {
        if (!hot_) {
          hot_ = true;
          // A tracking request ends with its one WM_MOUSELEAVE, so the next entry, when hot_ is
          // false again, asks anew.
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
          TrackMouseEvent(&track);
        }
        RECT client;
        GetClientRect(window, &client);
        // While captured, the coordinates can be negative; these macros keep the sign, where
        // LOWORD and HIWORD would not.
        inside_ =
            PtInRect(&client, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        InvalidateRect(window, nullptr, FALSE);
        return 0;
      }
      case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        const bool click = inside_;
        // ReleaseCapture() sends WM_CAPTURECHANGED at once, which clears pressed_, so the press is
        // over before Click() runs.
        ReleaseCapture();
        if (click) model().Click();
        return 0;
      }
      // Also comes when another window takes the capture: the press is then dropped without a
      // click.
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
  // Whether the mouse was within the button at the last press or move; it counts only while
  // pressed_ is set.
  bool inside_ = false;
};

}  // namespace

std::unique_ptr<ControlWindow> MakePushButtonWindow(controls::Button& model,
                                                    const Site& site) {
  // The window exists once this returns, with its place and caption; MirrorNew() brings the other
  // properties over.
  return std::make_unique<PushButtonWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakePictureButtonWindow(controls::Button& model,
                                                       const Site& site) {
  return std::make_unique<PictureButtonWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeSpeedButtonWindow(controls::Button& model,
                                                     const Site& site) {
  return std::make_unique<SpeedButtonWindow>(model, site);
}

}  // namespace korvel::winview
