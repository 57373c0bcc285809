// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/message_loop.h"

#include "winview/form_window.h"

namespace korvel::winview {

void Dispatch(MSG& message) {
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  const bool in_form = root && IsFormWindow(root);
  // The Menu key, once released, asks the focused control for its popup
  // menu, as Shift+F10 does: what Windows' default handling of the release
  // does, and Wine's does not.
  if (in_form && message.message == WM_KEYUP && message.wParam == VK_APPS) {
    SendMessageW(message.hwnd, WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(message.hwnd), MAKELPARAM(-1, -1));
    return;
  }
  if (in_form && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ProcessPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message);
  }
}

bool RunWhile(const std::function<bool()>& condition) {
  while (condition()) {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    Dispatch(message);
  }
  return true;
}

int RunUntilHidden(controls::Form& main_window) {
  if (!main_window.visible()) return 0;
  const auto observer = main_window.WhenHidden([] { PostQuitMessage(0); });
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  main_window.RemoveObserver(observer);
  return static_cast<int>(message.wParam);
}

}  // namespace korvel::winview
