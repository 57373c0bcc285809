// SPDX-License-Identifier: GPL-3.0-or-later
// The generic Win32 renderer of the form model: one window per form, one
// Windows control per model control at the control's place, kept in step
// with every change of the model, with user input turned into calls on the
// model.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/form.h"
#include "controls/form_renderer.h"
#include "winview/control_windows.h"

namespace korvel::winview {

class DropTarget;
class Hints;

// Whether the window is the top-level window of a form.
bool IsFormWindow(HWND window);

class FormWindow : public controls::FormRenderer {
 public:
  struct Options {
    // Sounds when a key is refused; the system's beep when empty.
    Beeper beep = {};
    // Builds the window only when the form is first shown, as it is then: a
    // window that may never open costs nothing until it does.
    bool build_when_shown = false;
    Pages pages = Pages::kShown;
    // The window that owns this one, asked when the window is built: an
    // owned window has no taskbar entry of its own, stands above its owner,
    // hands it the activation when it hides and its minimising to it.
    std::function<HWND()> owner = {};
  };

  // Builds the window of the form, hidden until the form is shown (or
  // waits for that with `build_when_shown`), and becomes the form's modal
  // runner. The form must outlive the renderer.
  explicit FormWindow(controls::Form& form);
  FormWindow(controls::Form& form, Options options);
  ~FormWindow() override;

  // The top-level window. Throws std::logic_error while a window built when
  // shown has not been yet.
  HWND window() const;

  // The window that stands for a control (a spin box's edit, a drop-down
  // box itself); nullptr for menu items, unknown controls and a window not
  // built yet.
  HWND WindowOf(const controls::Control& control) const;
  // The control a window belongs to, the form for its own window; nullptr
  // for a window of none.
  controls::Control* ControlOf(HWND window) const;

  // Where the control's windows stand together, in the client area of the
  // form's window.
  RECT BoundsOf(const controls::Control& control) const;
  // The pop-up window of the form's hints.
  HWND HintWindow() const;
  // The text that pops up over a control; empty when none does.
  std::wstring HintOf(const controls::Control& control) const;
  // Where the tab of a page is, in its notebook's window.
  RECT TabOf(const controls::Page& page) const;
  // The command a menu item sends its window; 0 for none (an item of a
  // popup menu not made yet).
  UINT CommandOf(const controls::Control& item) const;
  // The popup menu, made the first time it opens; nullptr before.
  HMENU MenuOf(const controls::PopupMenu& menu) const;

 private:
  struct MenuEntry {
    HMENU menu = nullptr;  // the menu the item stands in
    UINT command = 0;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WPARAM wparam, LPARAM lparam);

  void MakeWindow() override;
  void Make(controls::Control& control) override;
  void MakeMenu(controls::Control& main_menu) override;
  // The windows are made in the order Tab visits them, which the dialog
  // manager takes from their order among their siblings.
  std::vector<controls::Control*> MakingOrder(
      const controls::Control& container) const override;
  void FinishWindow() override;
  void FinishPage(const controls::Control& page) override;
  void MirrorNew(controls::Control& control,
                 std::span<const controls::Property> properties) override;
  bool MirrorControl(controls::Control& control,
                     controls::Property property) override;
  void MirrorWindow(controls::Property property) override;
  void RunModal() override;

  Site SiteIn(HWND parent);
  void Register(std::unique_ptr<ControlWindow> window);
  void BuildMenuItems(const controls::Control& parent, HMENU menu);
  // Opens the popup menu of the control of `clicked` (or of a control it
  // stands in), at the point of the screen, or under the control when the
  // keyboard asked (-1, -1). False when it has none.
  bool OpenPopupMenu(HWND clicked, LPARAM point);

  void MirrorMenuItem(controls::Control& item, controls::Property property);
  void FollowHint(const controls::Control& control);
  void FollowHintsWithin(const controls::Control& container);
  void FitClientArea();
  void Centre();
  void FocusFirstControl();
  // Enables the windows a modal run disabled, before the window hides, so
  // that the system hands the activation back to one of them.
  void EndBlocking();
  void Hide();

  Options options_;
  HWND window_ = nullptr;
  HMENU menu_ = nullptr;
  std::unique_ptr<Hints> hints_;
  // Registered while the window stands, when the form takes drops; OLE
  // must be initialized on the thread (OleInitialize).
  std::unique_ptr<DropTarget> drop_target_;
  // The control that had the focus when the window was last deactivated.
  HWND last_focus_ = nullptr;
  bool shown_before_ = false;
  // The windows disabled while this one runs modally.
  std::vector<HWND> blocked_;
  int next_id_ = 100;  // above the dialog manager's IDOK and IDCANCEL
  std::unordered_map<const controls::Control*, std::unique_ptr<ControlWindow>>
      windows_;
  std::map<const controls::Control*, MenuEntry> menu_items_;
  std::map<UINT, controls::Control*> commands_;
  std::map<const controls::PopupMenu*, HMENU> popup_menus_;
};

}  // namespace korvel::winview
