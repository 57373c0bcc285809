// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program: the system's services, the shell and one Win32
// window per form, until the main window hides.
#include <windows.h>

#include "app/win32_program.h"
#include "platform/win32/system_library.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  korvel::platform::LoadLibrariesFromTheSystemFolderOnly();
  return korvel::app::RunOnWindows();
}
