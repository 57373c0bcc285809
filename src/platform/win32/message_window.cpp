// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/message_window.h"

#include <mutex>

namespace korvel::platform {
namespace {

// Delivers window messages to a std::function. The constructor registers the window class once per
// process, then creates the window with `this` as its creation parameter; WindowProc stores that
// pointer at WM_NCCREATE and reads it back for the messages that follow. Messages from WM_USER up
// go to the handler, the rest to DefWindowProcW.
constexpr wchar_t kClassName[] = L"KorvelMessageWindow";

}  // namespace

MessageWindow::MessageWindow(Handler handler) : handler_(std::move(handler)) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
  });
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                            nullptr, GetModuleHandleW(nullptr), this);
}

MessageWindow::~MessageWindow() {
  if (!window_) return;
  // WindowProc finds null from here on, so a message that arrives while DestroyWindow runs goes to
  // DefWindowProcW and not into a handler about to be destroyed.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::WindowProc(HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* self = reinterpret_cast<MessageWindow*>(
      GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message >= WM_USER) {
    self->handler_(message, wparam, lparam);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace korvel::platform
