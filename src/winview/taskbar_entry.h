// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on the taskbar. The taskbar shows a window's caption,
// and the main window's caption is not the application title; so a window
// of no size with the title and the program's icon stands on the taskbar
// and owns the main window, which then has no entry of its own. Minimising
// the main window minimises the entry, which hides the windows it owns
// until it is restored; activating it activates the main window (or the
// window that window has open); closing it closes the main window.
#pragma once

#include <windows.h>

#include <string_view>

namespace korvel::winview {

class TaskbarEntry {
 public:
  explicit TaskbarEntry(std::string_view title);
  TaskbarEntry(const TaskbarEntry&) = delete;
  TaskbarEntry& operator=(const TaskbarEntry&) = delete;
  ~TaskbarEntry();

  HWND window() const { return window_; }

  // Puts the entry on the taskbar, without taking the activation.
  void Show() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  // The window that the user's activation of the entry goes to.
  HWND OwnedWindowToActivate() const;

  HWND window_ = nullptr;
};

}  // namespace korvel::winview
