// SPDX-License-Identifier: GPL-3.0-or-later
// How a download started from Korvel ended, told the Windows way: the
// process of the wget.exe it started is followed, and a notification says
// when it failed, with the meaning of wget's exit status, or when a
// download that ran minimized is done. Nothing waits on the program's
// thread: the system's thread pool waits for each process and posts its
// end to the program's message loop. Windows only.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/launcher.h"
#include "platform/win32/message_window.h"
#include "platform/win32/notification_area.h"

namespace korvel::platform {

// What the user is told when wget ended with the exit code: a failure for
// any code but 0, the code's meaning from wget's table, and the end of a
// download in a minimized window, which the user did not see. `url` is the
// address, its password masked.
std::optional<Notice> NoticeOfEnd(DWORD exit_code, ShowMode show,
                                  std::string_view url);

class DownloadWatch {
 public:
  explicit DownloadWatch(NotificationArea& area) : area_(area) {}
  // Stops following: the downloads still running go on and end unseen, and
  // nothing waits for them.
  ~DownloadWatch();
  DownloadWatch(const DownloadWatch&) = delete;
  DownloadWatch& operator=(const DownloadWatch&) = delete;

  // Starts the program through the shell as ShellLauncher does and follows
  // the process it started, which names the URL in its notification.
  void Start(const LaunchRequest& request, std::string url);

  // The downloads followed now.
  std::size_t following() const { return downloads_.size(); }

 private:
  struct Download {
    HWND window = nullptr;  // where the pool's thread posts the end
    UINT number = 0;
    HANDLE process = nullptr;
    HANDLE wait = nullptr;
    std::string url;
    ShowMode show = ShowMode::kNormal;
  };

  static void CALLBACK OnProcessEnd(void* download, BOOLEAN timed_out);
  void Ended(UINT number);
  static void StopFollowing(Download& download);

  NotificationArea& area_;
  std::unique_ptr<MessageWindow> window_;  // made for the first download
  std::map<UINT, Download> downloads_;
  UINT next_number_ = 1;
};

}  // namespace korvel::platform
