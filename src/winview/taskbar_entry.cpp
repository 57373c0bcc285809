// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/taskbar_entry.h"

#include <mutex>
#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "winview/form_window.h"
#include "winview/look.h"

namespace korvel::winview {
namespace {

// Creates one hidden window for the taskbar and passes its activation and closing on to the form
// windows it owns. Show makes it visible; WindowProc then finds the object through the window's
// user data, which is set after creation and cleared before destruction. The owned forms are
// looked up among the top-level windows at each message, so there is no list to keep in step with
// them.
constexpr wchar_t kEntryClass[] = L"KorvelTaskbarEntry";

}  // namespace

TaskbarEntry::TaskbarEntry(std::string_view title) {
  static std::once_flag registered;
  // A class name can be registered once per process, while several entries may be constructed. A
  // failed registration surfaces below, when the window cannot be created.
  std::call_once(registered, [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kEntryClass;
    RegisterClassExW(&window_class);
  });
  // A caption and a minimise box give it the taskbar's window menu.
  window_ = CreateWindowExW(0, kEntryClass, platform::Widen(title).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error("cannot create the taskbar entry");
  // Messages sent during CreateWindowExW arrive before this and find no object, so WindowProc
  // gives them the default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(window_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(PictureOf(kProgramPicture, 32)));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(PictureOf(kProgramPicture, 16)));
}

TaskbarEntry::~TaskbarEntry() {
  // DestroyWindow sends messages before it returns; with the pointer cleared they no longer reach
  // the object being destroyed.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void TaskbarEntry::Show() const {
  SetWindowPos(
      window_, nullptr, 0, 0, 0, 0,
      SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The form window that was active last, as the system keeps it for the
// windows the entry owns, else the main window itself.
HWND TaskbarEntry::OwnedWindowToActivate() const {
  // Returns window_ itself when no owned window was active, hence the comparison below. A hidden
  // or disabled window is passed over too, such as a form behind its modal dialog.
  const HWND last = GetLastActivePopup(window_);
  if (last && last != window_ && IsWindowVisible(last) &&
      IsWindowEnabled(last)) {
    return last;
  }
  for (HWND owned = GetWindow(window_, GW_HWNDFIRST); owned;
       owned = GetWindow(owned, GW_HWNDNEXT)) {
    if (GetWindow(owned, GW_OWNER) == window_ && IsFormWindow(owned) &&
        IsWindowVisible(owned)) {
      // Gives the dialog the form has open, or the form itself when there is none.
      return GetLastActivePopup(owned);
    }
  }
  return nullptr;
}

LRESULT CALLBACK TaskbarEntry::WindowProc(HWND window, UINT message,
                                          WPARAM wparam, LPARAM lparam) {
  const auto* self =
      reinterpret_cast<TaskbarEntry*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_ACTIVATE:
      // While the entry is minimised its owned windows are hidden, so activation is not passed on
      // until it is restored.
      if (LOWORD(wparam) != WA_INACTIVE && !IsIconic(window)) {
        if (const HWND owned = self->OwnedWindowToActivate()) {
          SetActiveWindow(owned);
        }
      }
      return 0;
    // The default would destroy the entry itself. Each form is asked to close instead, by posting,
    // so that no form closes or opens a question while this walk over the windows is still going
    // on.
    case WM_CLOSE:
      for (HWND owned = GetWindow(window, GW_HWNDFIRST); owned;
           owned = GetWindow(owned, GW_HWNDNEXT)) {
        if (GetWindow(owned, GW_OWNER) == window && IsFormWindow(owned)) {
          PostMessageW(owned, WM_CLOSE, 0, 0);
        }
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace korvel::winview
