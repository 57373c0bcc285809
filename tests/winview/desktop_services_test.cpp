// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of Windows for real under Wine: the clipboard, message boxes
// and the open-file dialog, the last two answered by a thread of the test
// as a user would answer them.
#include "winview/desktop_services.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/win32/wide_text.h"
#include "test_support.h"

namespace korvel::winview {
namespace {

using platform::MessageIcon;
using platform::Widen;

// Puts one format on the clipboard: Unicode text, or a picture.
void PutOnClipboard(UINT format, const void* data, std::size_t size) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (data) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
  }
  CloseClipboard();
}

void PutText(const std::wstring& text) {
  PutOnClipboard(CF_UNICODETEXT, text.c_str(),
                 (text.size() + 1) * sizeof(wchar_t));
}

TEST(Win32ClipboardTest, ReadsTheUnicodeTextAsItIs) {
  PutText(L" http://пример.рф/файл?a=1\r\nвторая строка ");
  EXPECT_EQ(Win32Clipboard().Text(),
            " http://пример.рф/файл?a=1\r\nвторая строка ");
}

TEST(Win32ClipboardTest, TextPutThereIsReadBackAsItIs) {
  PutOnClipboard(0, nullptr, 0);
  const std::string text = "wget 'http://пример.рф/файл?a=1'\n# строка";
  Win32Clipboard().SetText(text);
  EXPECT_EQ(Win32Clipboard().Text(), text);
}

TEST(Win32ClipboardTest, AClipboardWithoutTextGivesNone) {
  PutOnClipboard(0, nullptr, 0);
  EXPECT_EQ(Win32Clipboard().Text(), std::nullopt);
  const HBITMAP picture = CreateBitmap(2, 2, 1, 32, nullptr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, picture);
  CloseClipboard();
  EXPECT_EQ(Win32Clipboard().Text(), std::nullopt);
}

// A dialog of the program's that a thread of the test finds by its caption
// and answers.
class DialogAnswer {
 public:
  DialogAnswer(std::wstring caption, std::function<void(HWND)> answer)
      : thread_([this, caption = std::move(caption),
                 answer = std::move(answer)] {
          for (int tries = 0; tries < 500 && !found_; ++tries) {
            if (const HWND dialog = FindWindowW(L"#32770", caption.c_str())) {
              found_ = true;
              answer(dialog);
              return;
            }
            Sleep(20);
          }
        }) {}
  ~DialogAnswer() { thread_.join(); }
  bool found() const { return found_; }

 private:
  std::atomic<bool> found_ = false;
  std::thread thread_;
};

std::wstring TextOf(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

// Whether the box shows an icon: a static control that holds one.
bool ShowsAnIcon(HWND box) {
  bool icon = false;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM found) -> BOOL {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
            SendMessageW(child, STM_GETICON, 0, 0)) {
          *reinterpret_cast<bool*>(found) = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&icon));
  return icon;
}

TEST(Win32MessageBoxesTest, ShowsTheTextUnderTheCaptionKorvelWithItsIcon) {
  for (const MessageIcon icon : {MessageIcon::kError, MessageIcon::kNone}) {
    std::wstring text;
    bool icon_shown = false;
    const DialogAnswer answer(L"Korvel", [&](HWND box) {
      text = TextOf(GetDlgItem(box, 0xFFFF));
      icon_shown = ShowsAnIcon(box);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Win32MessageBoxes().Show(
        "Лог-файл отсутствует\r\nОткройте вкладку \"Управление\".", icon);
    EXPECT_EQ(text,
              L"Лог-файл отсутствует\r\nОткройте вкладку \"Управление\".");
    EXPECT_EQ(icon_shown, icon == MessageIcon::kError);
  }
}

TEST(Win32FilePickerTest, TheFilterHasOneEntryOfTwoParts) {
  EXPECT_EQ(DialogFilter("Все файлы|*.*"),
            std::wstring(L"Все файлы\0*.*\0\0", 15));
}

// The dialog that a user fills with a file's name and answers with Enter,
// or cancels.
TEST(Win32FilePickerTest, GivesTheChosenFilesFullPathOrNothing) {
  testing::TempDir dir;
  testing::WriteFile(dir.path() / L"ссылки.txt", "http://h/\r\n");
  const std::wstring chosen = (dir.path() / L"ссылки.txt").wstring();
  for (const bool choose : {true, false}) {
    // The dialog moves the current folder to the file's, as it always has.
    const testing::CurrentDirectory keep(std::filesystem::current_path());
    // The dialog's caption is the system's own; it is the only dialog.
    std::thread answering([&] {
      for (int tries = 0; tries < 500; ++tries) {
        const HWND dialog = FindWindowW(L"#32770", nullptr);
        if (dialog && IsWindowVisible(dialog)) {
          Sleep(100);
          if (choose) {
            SetDlgItemTextW(dialog, 0x47C, chosen.c_str());  // cmb13
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
          } else {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
          }
          return;
        }
        Sleep(20);
      }
    });
    const auto file = Win32FilePicker().ChooseFile("Все файлы|*.*");
    answering.join();
    if (choose) {
      ASSERT_TRUE(file);
      EXPECT_EQ(Widen(*file), chosen);
    } else {
      EXPECT_EQ(file, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace korvel::winview
