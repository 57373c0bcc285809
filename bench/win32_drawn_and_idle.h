// SPDX-License-Identifier: GPL-3.0-or-later
// Where a start-up ends for the Windows start-up benchmark: the main window
// has had its first WM_PAINT and the thread's message queue is empty. Both
// programs of the benchmark end there the same way.
#pragma once

#include <windows.h>

namespace korvel::bench {

// Runs the thread's messages through `dispatch` until, after the first
// WM_PAINT of `window`, no message waits; then writes one line to the
// standard output and ends the process:
//   shown CPU_SECONDS SINCE_START_SECONDS PEAK_WORKING_SET_KIB PEAK_PRIVATE_KIB
// CPU_SECONDS is the processor time the process has used, SINCE_START_SECONDS
// the time since it was created, the last two its peak working set and
// private memory. Call it right after showing the window.
[[noreturn]] void RunUntilDrawnAndIdle(HWND window, void (*dispatch)(MSG&));

}  // namespace korvel::bench
