// SPDX-License-Identifier: GPL-3.0-or-later
// A window that only receives messages (HWND_MESSAGE): never shown, never
// enumerated, for services that hear from the system or from a waiting
// thread through the program's one message loop. Windows only.
#pragma once

#include <windows.h>

#include <functional>

namespace korvel::platform {

class MessageWindow {
 public:
  // What the window does with a message of its own (WM_USER and above);
  // the system's go to DefWindowProc.
  using Handler = std::function<void(UINT message, WPARAM, LPARAM)>;

  explicit MessageWindow(Handler handler);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND hwnd() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);

  Handler handler_;
  HWND window_ = nullptr;
};

}  // namespace korvel::platform
