// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the texts of a running program's main window and of every window
// in it, one a line in UTF-8, once a shown top-level window whose caption
// begins with the text given stands: how the scripts read what korvel.exe shows
// from outside (WM_GETTEXT, which another process's controls answer). Ends with
// 1 when no such window came within 60 seconds.
//
//   window_texts.exe CAPTION_START
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace {

void PrintText(HWND window) {
  wchar_t text[4096] = L"";
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(text),
                      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      &length);
  std::printf("%s\n", korvel::platform::Narrow(text).c_str());
}

struct Search {
  const wchar_t* caption_start;
  HWND found = nullptr;
};

HWND FindShown(const wchar_t* caption_start) {
  Search search{caption_start};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        wchar_t caption[256] = L"";
        GetWindowTextW(window, caption, 256);
        if (IsWindowVisible(window) &&
            std::wstring_view(caption).starts_with(wanted.caption_start)) {
          wanted.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HWND window = nullptr;
  for (int tries = 0; tries < 600 && !window; ++tries) {
    window = FindShown(argv[1]);
    if (!window) Sleep(100);
  }
  if (!window) return 1;
  PrintText(window);
  EnumChildWindows(
      window,
      [](HWND child, LPARAM) -> BOOL {
        PrintText(child);
        return TRUE;
      },
      0);
  return 0;
}
