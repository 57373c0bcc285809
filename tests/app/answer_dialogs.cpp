// SPDX-License-Identifier: GPL-3.0-or-later
// Works an installer's or uninstaller's windows as a user does, for the
// packages' test: presses "Yes" in every question it asks, else the button
// that goes on (Next, Install, Uninstall, Close), until its windows are
// gone. Prints one line per question answered. Ends with 0 once at least
// one window came and went, 1 when none came within a minute.
#include <windows.h>

#include <cstdio>

namespace {

struct Found {
  HWND yes = nullptr;
  HWND go_on = nullptr;
  bool any = false;
};

BOOL CALLBACK Look(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  if (!IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0) return TRUE;
  found.any = true;
  const HWND yes = GetDlgItem(window, IDYES);
  if (yes && IsWindowVisible(yes) && IsWindowEnabled(yes)) found.yes = yes;
  const HWND go_on = GetDlgItem(window, IDOK);
  if (go_on && IsWindowVisible(go_on) && IsWindowEnabled(go_on)) {
    found.go_on = go_on;
  }
  return TRUE;
}

}  // namespace

int wmain() {
  bool seen = false;
  for (int tick = 0; tick < 1200; ++tick) {
    Found found;
    EnumWindows(Look, reinterpret_cast<LPARAM>(&found));
    if (found.any) seen = true;
    if (seen && !found.any) return 0;
    if (found.yes) {
      std::printf("yes\n");
      std::fflush(stdout);
      SendMessageW(found.yes, BM_CLICK, 0, 0);
    } else if (found.go_on) {
      SendMessageW(found.go_on, BM_CLICK, 0, 0);
    }
    Sleep(100);
    if (!seen && tick >= 600) return 1;
  }
  return 1;
}
