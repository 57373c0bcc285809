// SPDX-License-Identifier: GPL-3.0-or-later
// korvel.exe itself, which writes one line to its standard output once its
// window is drawn and idle, then ends (see win32_drawn_and_idle.h).
#include <windows.h>

#include "app/win32_program.h"
#include "win32_drawn_and_idle.h"
#include "winview/message_loop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return korvel::app::RunOnWindows(
      [](const korvel::winview::FormWindow& main_window) {
        korvel::bench::RunUntilDrawnAndIdle(main_window.window(),
                                            korvel::winview::Dispatch);
      });
}
