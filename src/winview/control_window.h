// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the Windows controls that show one control of the form model
// each, and the routing of their messages. They keep no state of their own:
// user input becomes a call on the model, and every change of the model
// comes back through Mirror().
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::winview {

using Beeper = std::function<void()>;

// Where a control's windows are made: in which window, under which
// identifiers, and how a refused key sounds.
struct Site {
  HWND parent = nullptr;
  std::function<int()> next_id;
  Beeper beep;
};

// Registers the window classes of the forms and containers and loads the
// common controls; safe to call more than once.
void RegisterWindowClasses();
inline constexpr wchar_t kFormClass[] = L"KorvelForm";
inline constexpr wchar_t kPageClass[] = L"KorvelPage";
inline constexpr wchar_t kPanelClass[] = L"KorvelPanel";

// The program's module, which the window classes belong to.
HINSTANCE Instance();
// A control's focus style: a tab stop when it takes the focus.
DWORD TabStop(const controls::Control& control);
// The side of the small pictures on buttons and in lists.
inline constexpr int kPictureSize = 16;

// The text of a window, as the window holds it.
std::wstring WindowText(HWND window);

// Hands a message that a control sends its parent (a command, a
// notification, a colour or drawing request) to that control; nothing when
// it is for none of them. Every window that holds controls calls it first.
std::optional<LRESULT> RouteToControl(UINT message, WPARAM wparam,
                                      LPARAM lparam);

class ControlWindow {
 public:
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;
  virtual ~ControlWindow();

  controls::Control& model() const { return model_; }
  // The window that stands for the control and takes its focus.
  HWND hwnd() const { return hwnd_; }
  // Every window the control is made of, its own first.
  const std::vector<HWND>& parts() const { return parts_; }

  // The control that the window is, or is part of; nullptr for none.
  static ControlWindow* Of(HWND window);

  // Brings the windows in step with a changed property of the control.
  virtual void Mirror(controls::Property property);
  // Brings new windows in step with the properties of the control, in
  // order, and places them once at the end.
  void MirrorNew(std::span<const controls::Property> properties);

  // What the control's windows tell their parent.
  virtual void OnCommand(WORD /*code*/, HWND /*from*/) {}
  virtual std::optional<LRESULT> OnNotify(const NMHDR& /*header*/) {
    return std::nullopt;
  }
  // The brush and text colours for painting a part of the control.
  virtual std::optional<LRESULT> OnColour(UINT message, HDC dc);
  virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

 protected:
  // How the control's window shows the caption: not at all, with '&'
  // doubled for a window that takes '&' as the mark of an access key, or as
  // typed.
  enum class CaptionShown { kNone, kWithAccessKeys, kAsTyped };

  explicit ControlWindow(controls::Control& model,
                         CaptionShown caption = CaptionShown::kNone)
      : model_(model), caption_(caption) {}

  // Creates the control's own window at the control's place.
  HWND Create(const Site& site, const wchar_t* window_class, DWORD style,
              DWORD extended_style = 0);
  // Makes a window a part of the control. A subclassed part's messages go
  // to OnMessage() first.
  void Adopt(HWND window, bool subclass);

  // A message of a subclassed part; nothing lets the window handle it.
  virtual std::optional<LRESULT> OnMessage(HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam);
  // The window's own handling of a message of a subclassed part.
  LRESULT Original(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Places the control's windows; the control's own at its place by default,
  // moved only when that differs from where it was put last.
  virtual void Place();
  // The width the caption needs, to widen a control whose place is too
  // narrow for it in the fonts at hand; 0 keeps the place.
  virtual int CaptionWidth() const { return 0; }
  // The width of a text in the control's font.
  int TextWidth(const std::wstring& text) const;

  // Sets a window's text from the model, which must not come back as
  // typing.
  void SetTextQuietly(HWND window, const std::wstring& text);
  bool quiet() const { return quiet_ > 0; }

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam,
                                       LPARAM lparam);
  std::optional<LRESULT> OnEnter(HWND window, UINT message, WPARAM wparam,
                                 LPARAM lparam);

  // The caption as the control's own window shows it.
  std::wstring Caption() const;

  controls::Control& model_;
  CaptionShown caption_;
  HWND hwnd_ = nullptr;
  RECT placed_{};  // where the base Place() put the control's own window
  std::vector<HWND> parts_;
  std::map<HWND, WNDPROC> originals_;
  int quiet_ = 0;
  // While new windows take the control's properties on: placed and drawn
  // once they all have.
  bool settling_ = false;
};

}  // namespace korvel::winview
