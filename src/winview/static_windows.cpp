// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/win32/wide_text.h"
#include "winview/control_families.h"
#include "winview/look.h"

namespace korvel::winview {

using platform::Widen;

namespace {

// ---------------------------------------------------------------------------
// Labels and pictures.

class LabelWindow : public ControlWindow {
 public:
  LabelWindow(controls::Label& model, const Site& site)
      : ControlWindow(model, CaptionShown::kAsTyped), label_(model) {
    // SS_NOPREFIX draws '&' as it stands, in line with kAsTyped. SS_NOTIFY makes the static
    // control report clicks; without it STN_CLICKED would not reach OnCommand, and the mouse would
    // pass through to the parent.
    Adopt(Create(site, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY),
          true);
  }

  void OnCommand(WORD code, HWND) override {
    if (code == STN_CLICKED) model().Click();
  }

 protected:
  int CaptionWidth() const override {
    // Measures the caption without doubling '&', as this control draws it that way.
    return TextWidth(Widen(model().caption()));
  }

  std::optional<LRESULT> OnMessage(HWND, UINT message, WPARAM,
                                   LPARAM) override {
    if (message == WM_SETCURSOR && !label_.link().empty()) {
      // Returning TRUE ends the cursor handling here; otherwise the default would put the arrow
      // back in place of the hand.
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    }
    return std::nullopt;
  }

  std::optional<LRESULT> OnColour(UINT message, HDC dc) override {
    // Keeps the text from being drawn on a filled box of the background colour.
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
    // Icons are square, so the longer side decides: a place of 32 x 24 asks for size 32. The
    // handle stays with PictureOf's map, so this window must not destroy it.
    SendMessageW(hwnd(), STM_SETICON,
                 reinterpret_cast<WPARAM>(PictureOf(
                     model.picture(), std::max(place.width, place.height))),
                 0);
  }
};

}  // namespace

std::unique_ptr<ControlWindow> MakeLabelWindow(controls::Label& model,
                                               const Site& site) {
  return std::make_unique<LabelWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeImageWindow(controls::Image& model,
                                               const Site& site) {
  return std::make_unique<ImageWindow>(model, site);
}

}  // namespace korvel::winview
