// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/notification_area.h"

#include <shellapi.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/win32/wide_text.h"

namespace korvel::platform {
namespace {

// Shows each notice as a balloon on a shell icon of its own and takes the icon away when the
// balloon ends. Show adds the icon under a fresh number and keeps that number in icons_; the shell
// reports back through kIconMessage to the hidden window, whose handler passes the event to
// OnIconMessage and so to Remove. The reports arrive only while the thread that first called Show
// dispatches messages.
constexpr UINT kIconMessage = WM_APP + 1;

// Copies the text into a fixed field of the system's, NUL included; when
// it is longer, the longest line is shortened to "…" so that every line
// keeps its start.
void CopyInto(std::span<wchar_t> field, std::wstring text) {
  while (text.size() >= field.size()) {
    std::size_t longest_start = 0, longest_length = 0;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find(L'\n', start), text.size());
      if (end - start > longest_length) {
        longest_start = start;
        longest_length = end - start;
      }
      start = end + 1;
    }
    // The 2 makes room for the "…" and the NUL: one line of 12 characters in a field of 10 gives
    // excess 4, keep 8, and with the "…" 9 characters, which fit.
    const std::size_t excess = text.size() - field.size() + 2;
    const std::size_t keep =
        longest_length > excess ? longest_length - excess : 0;
    text.replace(longest_start + keep, longest_length - keep, L"…");
    // A line of one character swapped for "…" gets no shorter, so the loop might never end; the
    // hard cut ends it.
    if (keep == 0) text.resize(std::min(text.size(), field.size() - 1));
  }
  std::copy(text.begin(), text.end(), field.begin());
  field[text.size()] = L'\0';
}

HICON ProgramIcon() {
  return static_cast<HICON>(LoadImageW(
      GetModuleHandleW(nullptr), L"KORVEL", IMAGE_ICON,
      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

}  // namespace

NOTIFYICONDATAW IconData(const Notice& notice, HWND window, UINT icon,
                         UINT callback_message) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = icon;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = callback_message;
  data.hIcon = ProgramIcon();
  CopyInto(data.szTip, Widen(notice.title));
  CopyInto(data.szInfoTitle, Widen(notice.title));
  CopyInto(data.szInfo, Widen(notice.text));
  data.dwInfoFlags = notice.failure ? NIIF_ERROR : NIIF_INFO;
  return data;
}

ShellNotificationArea::~ShellNotificationArea() {
  while (!icons_.empty()) Remove(*icons_.begin());
}

void ShellNotificationArea::Show(const Notice& notice) {
  if (!window_) {
    window_ = std::make_unique<MessageWindow>(
        [this](UINT message, WPARAM wparam, LPARAM lparam) {
          if (message == kIconMessage) {
            OnIconMessage(static_cast<UINT>(wparam), LOWORD(lparam));
          }
        });
  }
  const UINT icon = next_icon_++;
  NOTIFYICONDATAW data = IconData(notice, window_->hwnd(), icon, kIconMessage);
  if (Shell_NotifyIconW(NIM_ADD, &data)) icons_.insert(icon);
  // The shell keeps its own copy of the picture, so this handle is released whether or not the
  // icon was added.
  if (data.hIcon) DestroyIcon(data.hIcon);
}

void ShellNotificationArea::OnIconMessage(UINT icon, UINT event) {
  if (event == NIN_BALLOONTIMEOUT || event == NIN_BALLOONUSERCLICK ||
      event == NIN_BALLOONHIDE) {
    Remove(icon);
  }
}

void ShellNotificationArea::Remove(UINT icon) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_->hwnd();
  data.uID = icon;
  Shell_NotifyIconW(NIM_DELETE, &data);
  // Erased even when the shell refuses the deletion, since the destructor loops until the set is
  // empty.
  icons_.erase(icon);
}

}  // namespace korvel::platform
