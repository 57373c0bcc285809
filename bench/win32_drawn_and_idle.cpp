// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32_drawn_and_idle.h"

#include <psapi.h>

#include <cstdio>

namespace korvel::bench {
namespace {

double Seconds(const FILETIME& time) {
  ULARGE_INTEGER ticks;
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<double>(ticks.QuadPart) * 1e-7;  // 100 ns each
}

[[noreturn]] void ReportAndEnd() {
  FILETIME created, ended, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  char line[128];
  // Creation and end are both system times, so their difference is time on the clock, waiting
  // included, while kernel plus user counts processor time alone.
  const int length = std::snprintf(
      line, sizeof line, "shown %.6f %.6f %zu %zu\n",
      Seconds(kernel) + Seconds(user), Seconds(now) - Seconds(created),
      memory.PeakWorkingSetSize / 1024, memory.PeakPagefileUsage / 1024);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length),
            &written, nullptr);
  ExitProcess(0);
}

}  // namespace

void RunUntilDrawnAndIdle(HWND window, void (*dispatch)(MSG&)) {
  // A window drawn before the loop started is drawn once more.
  InvalidateRect(window, nullptr, FALSE);
  bool drawn = false;
  for (;;) {
    MSG message;
    // Asked only after the paint, and without removing the message, which the GetMessageW below
    // then takes. Until then GetMessageW may wait.
    if (drawn && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      ReportAndEnd();
    }
    // 0 is WM_QUIT and -1 an error; either ends the process with code 1 and no line.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) ExitProcess(1);
    const bool paint = message.message == WM_PAINT && message.hwnd == window;
    dispatch(message);
    // Set after the dispatch, so that the painting itself falls inside the time measured.
    if (paint) drawn = true;
  }
}

}  // namespace korvel::bench
