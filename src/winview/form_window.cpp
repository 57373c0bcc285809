// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "controls/keyboard.h"
#include "controls/notebook.h"
#include "platform/win32/wide_text.h"
#include "winview/drop_target.h"
#include "winview/hints.h"
#include "winview/look.h"
#include "winview/message_loop.h"

namespace korvel::winview {
namespace {

using controls::Control;
using controls::Kind;
using controls::Property;
using platform::Widen;

// The top-level windows of the forms, looked up for every message (see
// Owners() in control_windows.cpp).
std::unordered_set<HWND>& FormWindows() {
  static std::unordered_set<HWND> windows;
  return windows;
}

struct Frame {
  DWORD style;
  DWORD extended_style;
};

// Fixed with a minimise box, resizable, or a fixed dialog frame with only a
// close box.
Frame FrameFor(controls::Border border) {
  constexpr DWORD kCommon = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
  switch (border) {
    case controls::Border::kSingle:
      return {kCommon | WS_MINIMIZEBOX, WS_EX_CONTROLPARENT};
    case controls::Border::kDialog:
      return {kCommon, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME};
    case controls::Border::kSizeable:
      break;
  }
  return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

void RegisterFormClass(WNDPROC procedure) {
  static std::once_flag registered;
  std::call_once(registered, [procedure] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = kFormClass;
    RegisterClassExW(&window_class);
  });
}

// The enabled, shown top-level windows of the program other than `except`.
std::vector<HWND> OtherFormWindows(HWND except) {
  struct Search {
    HWND except;
    std::vector<HWND> found;
  } search{except, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& windows = *reinterpret_cast<Search*>(data);
        if (window != windows.except && IsFormWindow(window) &&
            IsWindowVisible(window) && IsWindowEnabled(window)) {
          windows.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Where a window goes whose caption would stand on no monitor's work area
// (a position stored for a monitor unplugged since, or far off every
// screen): into the nearest monitor's work area, as far as it fits. A
// window whose caption can still be grabbed stays where it is, partly off
// the screen or not.
std::optional<POINT> CaptionBackOnAMonitor(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  RECT caption = rect;
  caption.bottom =
      rect.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (const HMONITOR on = MonitorFromRect(&caption, MONITOR_DEFAULTTONULL)) {
    RECT visible;
    if (GetMonitorInfoW(on, &monitor) &&
        IntersectRect(&visible, &caption, &monitor.rcWork)) {
      return std::nullopt;
    }
  }
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST),
                       &monitor)) {
    return std::nullopt;
  }
  const RECT& area = monitor.rcWork;
  return POINT{
      std::max(area.left,
               std::min(rect.left, area.right - (rect.right - rect.left))),
      std::max(area.top,
               std::min(rect.top, area.bottom - (rect.bottom - rect.top)))};
}

}  // namespace

bool IsFormWindow(HWND window) { return FormWindows().contains(window); }

FormWindow::FormWindow(controls::Form& form) : FormWindow(form, Options{}) {}

FormWindow::FormWindow(controls::Form& form, Options options)
    : FormRenderer(form), options_(std::move(options)) {
  if (!options_.beep) options_.beep = [] { MessageBeep(MB_OK); };
  Start(options_.build_when_shown, options_.pages);
}

FormWindow::~FormWindow() {
  Stop();
  hints_.reset();
  if (drop_target_) RevokeDragDrop(window_);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    FormWindows().erase(window_);
    DestroyWindow(window_);
  }
}

HWND FormWindow::window() const {
  if (!window_) throw std::logic_error(form().name() + " is not built yet");
  return window_;
}

HWND FormWindow::WindowOf(const Control& control) const {
  if (&control == &form()) return window_;
  const auto found = windows_.find(&control);
  return found == windows_.end() ? nullptr : found->second->hwnd();
}

Control* FormWindow::ControlOf(HWND window) const {
  if (window && window == window_) return &form();
  ControlWindow* control = ControlWindow::Of(window);
  if (!control || !windows_.contains(&control->model())) return nullptr;
  return &control->model();
}

RECT FormWindow::BoundsOf(const Control& control) const {
  RECT bounds{};
  const auto found = windows_.find(&control);
  if (found == windows_.end()) return bounds;
  for (HWND part : found->second->parts()) {
    RECT rect;
    GetWindowRect(part, &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    UnionRect(&bounds, &bounds, &rect);
  }
  return bounds;
}

HWND FormWindow::HintWindow() const {
  return hints_ ? hints_->window() : nullptr;
}

std::wstring FormWindow::HintOf(const Control& control) const {
  const HWND window = WindowOf(control);
  return window && hints_ ? hints_->TextOver(window) : std::wstring();
}

RECT FormWindow::TabOf(const controls::Page& page) const {
  const auto found = windows_.find(page.parent());
  if (found == windows_.end()) return {};
  return static_cast<const NotebookWindow&>(*found->second).TabRect(page);
}

UINT FormWindow::CommandOf(const Control& item) const {
  const auto found = menu_items_.find(&item);
  return found == menu_items_.end() ? 0 : found->second.command;
}

HMENU FormWindow::MenuOf(const controls::PopupMenu& menu) const {
  const auto found = popup_menus_.find(&menu);
  return found == popup_menus_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------
// Building.

void FormWindow::MakeWindow() {
  RegisterWindowClasses();
  RegisterFormClass(WindowProc);
  const Frame frame = FrameFor(form().border());
  const HWND owner = options_.owner ? options_.owner() : nullptr;
  CreateWindowExW(frame.extended_style, kFormClass, L"", frame.style,
                  form().left(), form().top(), 0, 0, owner, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("cannot create " + form().name());
  FormWindows().insert(window_);
  SendMessageW(window_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(PictureOf(kProgramPicture, 32)));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(PictureOf(kProgramPicture, 16)));
  hints_ = std::make_unique<Hints>(window_);
  if (form().takes_drops()) {
    drop_target_ = std::make_unique<DropTarget>(form());
    // A thread without OLE takes no drops; the window works on.
    if (FAILED(RegisterDragDrop(window_, drop_target_.get()))) {
      drop_target_.reset();
    }
  }
}

// The hints once every window stands: a hint watches its window's
// messages, which would each cost it while the rest are made.
void FormWindow::FinishWindow() {
  for (const auto& [control, window] : windows_) FollowHint(*control);
}

// The dialog manager takes the tab order from the windows' order, in which
// the page's windows were made.
void FormWindow::FinishPage(const Control& page) { FollowHintsWithin(page); }

void FormWindow::FollowHintsWithin(const Control& container) {
  for (const Control* child : container.children()) {
    FollowHint(*child);
    FollowHintsWithin(*child);
  }
}

Site FormWindow::SiteIn(HWND parent) {
  return Site{parent, [this] { return next_id_++; }, options_.beep};
}

std::vector<Control*> FormWindow::MakingOrder(const Control& container) const {
  return controls::TabOrdered(container);
}

void FormWindow::Make(Control& control) {
  const Control& container = *control.parent();
  const HWND parent =
      &container == &form() ? window_ : windows_.at(&container)->hwnd();
  switch (control.kind()) {
    case Kind::kTabbedNotebook:
      Register(std::make_unique<NotebookWindow>(
          dynamic_cast<controls::TabbedNotebook&>(control), SiteIn(parent)));
      return;
    case Kind::kPage: {
      // The pages stand beside their tab control, in its parent.
      if (container.kind() != Kind::kTabbedNotebook) break;
      auto& tabs = static_cast<NotebookWindow&>(*windows_.at(&container));
      Register(tabs.AddPage(dynamic_cast<controls::Page&>(control),
                            SiteIn(GetParent(parent))));
      return;
    }
    case Kind::kGroupBox:
    case Kind::kPanel:
      Register(std::make_unique<ContainerWindow>(control, SiteIn(parent)));
      return;
    default:
      Register(CreateControlWindow(control, SiteIn(parent)));
      return;
  }
  throw std::logic_error(control.name() + " cannot stand there");
}

void FormWindow::Register(std::unique_ptr<ControlWindow> window) {
  const Control* control = &window->model();
  windows_[control] = std::move(window);
}

void FormWindow::MakeMenu(Control& main_menu) {
  if (menu_) DestroyMenu(menu_);
  // The popup menus are made again when they next open.
  for (const auto& [model, popup] : popup_menus_) DestroyMenu(popup);
  popup_menus_.clear();
  menu_items_.clear();
  commands_.clear();
  menu_ = CreateMenu();
  BuildMenuItems(main_menu, menu_);
  SetMenu(window_, menu_);
  if (built()) FitClientArea();
}

void FormWindow::BuildMenuItems(const Control& parent, HMENU menu) {
  for (Control* item : parent.children()) {
    if (!item->visible()) continue;
    const std::wstring caption = CaptionText(item->caption());
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    info.wID = static_cast<UINT>(next_id_++);
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    info.fState = item->enabled() ? MFS_ENABLED : MFS_GRAYED;
    if (!item->children().empty()) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = CreatePopupMenu();
      BuildMenuItems(*item, info.hSubMenu);
    }
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE,
                    &info);
    menu_items_[item] = MenuEntry{menu, info.wID};
    commands_[info.wID] = item;
  }
}

// Made on the first right click, as the Qt view makes it: a menu that may
// never open costs the start-up nothing.
bool FormWindow::OpenPopupMenu(HWND clicked, LPARAM point) {
  Control* control = nullptr;
  for (HWND window = clicked; window && window != window_ && !control;
       window = GetParent(window)) {
    control = ControlOf(window);
  }
  controls::PopupMenu* model = control ? control->popup_menu() : nullptr;
  if (!model) return false;
  HMENU& menu = popup_menus_[model];
  if (!menu) {
    menu = CreatePopupMenu();
    BuildMenuItems(*model, menu);
  }
  POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  if (at.x == -1 && at.y == -1) {
    RECT rect;
    GetWindowRect(clicked, &rect);
    at = POINT{rect.left, rect.bottom};
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x,
                 at.y, 0, window_, nullptr);
  return true;
}

// ---------------------------------------------------------------------------
// Mirroring the model.

void FormWindow::MirrorNew(Control& control,
                           std::span<const Property> properties) {
  windows_.at(&control)->MirrorNew(properties);
}

bool FormWindow::MirrorControl(Control& control, Property property) {
  if (control.kind() == Kind::kMenuItem) {
    MirrorMenuItem(control, property);
    return true;
  }
  const auto found = windows_.find(&control);
  if (found == windows_.end()) return false;
  found->second->Mirror(property);
  if (property == Property::kHint || property == Property::kHintSwitch ||
      property == Property::kPlace) {
    FollowHint(control);
  }
  return true;
}

void FormWindow::MirrorMenuItem(Control& item, Property property) {
  const auto found = menu_items_.find(&item);
  if (property == Property::kVisible) {
    // Items come and go by building the menu anew.
    Control* main_menu = &item;
    while (main_menu->kind() != Kind::kMainMenu)
      main_menu = main_menu->parent();
    MakeMenu(*main_menu);
    DrawMenuBar(window_);
    return;
  }
  if (found == menu_items_.end()) return;
  const MenuEntry& entry = found->second;
  if (property == Property::kCaption) {
    const std::wstring caption = CaptionText(item.caption());
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    SetMenuItemInfoW(entry.menu, entry.command, FALSE, &info);
  } else if (property == Property::kEnabled) {
    EnableMenuItem(entry.menu, entry.command,
                   MF_BYCOMMAND | (item.enabled() ? MF_ENABLED : MF_GRAYED));
  } else {
    return;
  }
  DrawMenuBar(window_);
}

void FormWindow::MirrorWindow(Property property) {
  switch (property) {
    case Property::kCaption:
      SetWindowTextW(window_, Widen(form().caption()).c_str());
      break;
    case Property::kPlace:
      FitClientArea();
      break;
    case Property::kPosition: {
      RECT rect;
      GetWindowRect(window_, &rect);
      if (rect.left != form().left() || rect.top != form().top()) {
        SetWindowPos(window_, nullptr, form().left(), form().top(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case Property::kEnabled:
      EnableWindow(window_, form().enabled());
      break;
    case Property::kVisible:
      if (form().visible()) {
        if (form().centred()) Centre();
        if (const auto place = CaptionBackOnAMonitor(window_)) {
          form().MoveTo(place->y, place->x);
        }
        ShowWindow(window_, SW_SHOW);
        if (!shown_before_) FocusFirstControl();
        shown_before_ = true;
      } else {
        Hide();
      }
      break;
    case Property::kActivate:
      SetForegroundWindow(window_);
      BringWindowToTop(window_);
      break;
    case Property::kHintSwitch:
      for (const auto& [control, window] : windows_) FollowHint(*control);
      break;
    default:
      break;
  }
}

void FormWindow::FollowHint(const Control& control) {
  const auto found = windows_.find(&control);
  if (found != windows_.end() && hints_) {
    hints_->Follow(control, found->second->parts());
  }
}

// The window is as large as its client area is in the model, with its
// frame, caption and menu bar around it.
void FormWindow::FitClientArea() {
  const controls::Place& place = form().place();
  const Frame frame = FrameFor(form().border());
  RECT outer{0, 0, place.width, place.height};
  AdjustWindowRectEx(&outer, frame.style, menu_ != nullptr,
                     frame.extended_style);
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left,
               outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar on more than one line takes more room than reckoned with.
  RECT client;
  GetClientRect(window_, &client);
  const int missing = place.height - (client.bottom - client.top);
  if (missing > 0) {
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormWindow::Centre() {
  RECT rect;
  GetWindowRect(window_, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const RECT& area = monitor.rcWork;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(window_, nullptr,
               area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first control in the order has the focus when the window first opens.
void FormWindow::FocusFirstControl() {
  if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE)) SetFocus(first);
}

void FormWindow::RunModal() {
  if (!form().visible() || !window_) return;
  const HWND previous = GetActiveWindow();
  blocked_ = OtherFormWindows(window_);
  for (HWND other : blocked_) EnableWindow(other, FALSE);
  RunWhile([this] { return form().visible(); });
  EndBlocking();
  if (previous && previous != window_ && IsWindow(previous)) {
    SetActiveWindow(previous);
  }
}

void FormWindow::EndBlocking() {
  for (HWND other : blocked_) EnableWindow(other, TRUE);
  blocked_.clear();
}

// The active window hands the activation to its owner, which gives the
// focus back to the control that had it.
void FormWindow::Hide() {
  EndBlocking();
  const bool was_active = GetActiveWindow() == window_;
  ShowWindow(window_, SW_HIDE);
  const HWND owner = GetWindow(window_, GW_OWNER);
  if (was_active && owner && IsFormWindow(owner) && IsWindowVisible(owner) &&
      IsWindowEnabled(owner)) {
    SetActiveWindow(owner);
  }
}

// ---------------------------------------------------------------------------
// The window's messages.

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message,
                                        WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  auto* self =
      reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->OnMessage(message, wparam, lparam);
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) {
    OnCommand(wparam, lparam);
    return 0;
  }
  if (auto routed = RouteToControl(message, wparam, lparam)) return *routed;
  switch (message) {
    case WM_CLOSE:
      form().Close();
      return 0;
    // A right click, the Menu key or Shift+F10 on a control, which its
    // window and those it stands in hand up to here.
    case WM_CONTEXTMENU:
      if (OpenPopupMenu(reinterpret_cast<HWND>(wparam), lparam)) return 0;
      break;
    // The user logs off or the system shuts down: a shown form closes as on
    // any close request, running its close query; when that keeps it open
    // (a file that cannot be saved), the session is asked to wait.
    case WM_QUERYENDSESSION:
      return !form().visible() || form().Close();
    case WM_ENDSESSION:
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        if (const HWND owner = GetWindow(window_, GW_OWNER)) {
          SendMessageW(owner, WM_SYSCOMMAND, wparam, lparam);
          return 0;
        }
      }
      break;
    // A minimised window stands where the system keeps its icon; the form's
    // place stays where the window will be restored.
    case WM_MOVE:
      if (built() && IsWindowVisible(window_) && !IsIconic(window_)) {
        RECT rect;
        GetWindowRect(window_, &rect);
        form().MoveTo(rect.top, rect.left);
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) last_focus_ = focus;
      }
      break;
    case WM_SETFOCUS: {
      // The window hands the focus on to the control that had it last.
      HWND target = last_focus_;
      if (!target || !IsWindow(target) || !IsWindowVisible(target) ||
          !IsWindowEnabled(target)) {
        target = GetNextDlgTabItem(window_, nullptr, FALSE);
      }
      if (target) SetFocus(target);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
      for (const auto& [control, window] : windows_) {
        SendMessageW(window->hwnd(), WM_SYSCOLORCHANGE, wparam, lparam);
      }
      RedrawWindow(window_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// Menu commands, the dialog manager's Enter and Esc, and what the controls
// tell their parent.
void FormWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (lparam) {
    RouteToControl(WM_COMMAND, wparam, lparam);
    return;
  }
  const UINT id = LOWORD(wparam);
  if (const auto item = commands_.find(id); item != commands_.end()) {
    item->second->Click();
  } else if (id == IDOK || id == IDCANCEL) {
    controls::PressKey(
        form(), id == IDOK ? controls::Key::kEnter : controls::Key::kEscape,
        ControlOf(GetFocus()));
  }
}

}  // namespace korvel::winview
