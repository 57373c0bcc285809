// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program: the system's services, the shell and one Win32
// window per form, until the main window hides.
#include <windows.h>

#include "app/win_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return korvel::app::RunOnWindows();
}
