// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's windows as it puts them together: the taskbar
// entry, the main window it owns, and the folder chooser and the about box
// that the main window owns, and where the keyboard is after each of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/win32_program.h"
#include "controls/form.h"
#include "winview/form_window.h"
#include "winview/message_loop.h"

namespace korvel::app {
namespace {

std::wstring CaptionOf(HWND window) {
  wchar_t text[128] = L"";
  GetWindowTextW(window, text, 128);
  return text;
}

// The shown form window of this thread with that caption.
HWND ShownFormWindow(const wchar_t* caption) {
  struct Search {
    const wchar_t* caption;
    HWND found;
  } search{caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        if (winview::IsFormWindow(window) && IsWindowVisible(window) &&
            CaptionOf(window) == wanted.caption) {
          wanted.found = window;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND chooser_owner = nullptr;

TEST(WinProgramTest, TaskbarEntryOwnsTheMainWindowWhichOwnsTheOthers) {
  bool ran = false;
  RunOnWindows([&ran](const winview::FormWindow& main) {
    ran = true;
    controls::Form& form = main.form();
    const HWND window = main.window();
    const HWND entry = GetWindow(window, GW_OWNER);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(CaptionOf(entry), L"Korvel");
    EXPECT_TRUE(IsWindowVisible(entry));
    EXPECT_EQ(CaptionOf(window), L"Korvel v.1.0b for WinNT/2000/XP");
    // The folder chooser, closed by Esc inside its own loop; a click on
    // "..." leaves the focus on it.
    const HWND browse = main.WindowOf(form.Get<controls::Control>("Button4"));
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      const HWND chooser = ShownFormWindow(L"Выбор папки");
      chooser_owner = GetWindow(chooser, GW_OWNER);
      PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(browse, BM_CLICK, 0, 0);
    winview::ProcessPending();
    EXPECT_EQ(chooser_owner, window);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), browse);

    // The about box, closed by its OK.
    SetFocus(main.WindowOf(form.Get<controls::Control>("UrlEdit")));
    const HWND url = GetFocus();  // the edit inside the URL box
    SendMessageW(window, WM_COMMAND,
                 main.CommandOf(form.Get<controls::Control>("mnu_About")), 0);
    winview::ProcessPending();
    const HWND about = ShownFormWindow(L"О программе");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(GetWindow(about, GW_OWNER), window);
    SendMessageW(about, WM_COMMAND, IDOK, 0);
    winview::ProcessPending();
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), url);
    form.Hide();
  });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace korvel::app
