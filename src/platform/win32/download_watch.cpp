// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/download_watch.h"

#include "platform/download_end_texts.h"
#include "platform/win32/launcher.h"

namespace korvel::platform {
namespace {

// Follows started processes until they end and tells the user the outcome. Start files a Download
// under a number and registers a wait on its process; when the process ends, a pool thread posts
// the number, and the message window calls Ended, which looks the entry up, reads the exit code
// and shows what NoticeOfEnd makes of it, if anything. The pool thread reads only the window and
// number of its own entry, not the map, which has no lock.
constexpr UINT kDownloadEnded = WM_APP + 1;

}  // namespace

std::optional<Notice> NoticeOfEnd(DWORD exit_code, ShowMode show,
                                  std::string_view url) {
  if (exit_code != 0) {
    return Notice{.title = std::string(kDownloadFailed),
                  .text = std::string(url) + "\n" +
                          ExitStatusText(static_cast<int>(exit_code)),
                  .failure = true};
  }
  if (show == ShowMode::kMinimized) {
    return Notice{.title = std::string(kDownloadSucceeded),
                  .text = std::string(url),
                  .failure = false};
  }
  return std::nullopt;
}

DownloadWatch::~DownloadWatch() {
  for (auto& [number, download] : downloads_) StopFollowing(download);
}

void DownloadWatch::Start(const LaunchRequest& request, std::string url) {
  const HANDLE process = StartKeepingProcess(request);
  if (!process) return;
  if (!window_) {
    window_ = std::make_unique<MessageWindow>(
        [this](UINT message, WPARAM wparam, LPARAM) {
          if (message == kDownloadEnded) Ended(static_cast<UINT>(wparam));
        });
  }
  // The message carries this number and not a pointer, so one that arrives after its entry is gone
  // finds nothing in Ended.
  const UINT number = next_number_++;
  // The wait keeps this entry's address, which a std::map leaves unchanged while other entries
  // come and go.
  Download& download = downloads_[number];
  download = Download{.window = window_->hwnd(),
                      .number = number,
                      .process = process,
                      .wait = nullptr,
                      .url = std::move(url),
                      .show = request.show};
  if (!RegisterWaitForSingleObject(
          &download.wait, process, OnProcessEnd, &download, INFINITE,
          WT_EXECUTEONLYONCE | WT_EXECUTEINWAITTHREAD)) {
    CloseHandle(process);
    downloads_.erase(number);
  }
}

// On a thread of the system's pool: only a message to the program's thread.
void CALLBACK DownloadWatch::OnProcessEnd(void* download, BOOLEAN) {
  const auto& ended = *static_cast<const Download*>(download);
  PostMessageW(ended.window, kDownloadEnded, ended.number, 0);
}

void DownloadWatch::Ended(UINT number) {
  const auto found = downloads_.find(number);
  if (found == downloads_.end()) return;
  Download& download = found->second;
  DWORD exit_code = 0;
  const bool known = GetExitCodeProcess(download.process, &exit_code);
  // Copied, because the notice needs them after the entry is erased.
  const std::string url = download.url;
  const ShowMode show = download.show;
  StopFollowing(download);
  downloads_.erase(found);
  if (!known) return;
  if (const auto notice = NoticeOfEnd(exit_code, show, url))
    area_.Show(*notice);
}

// The wait goes first: its callback reads the Download, and the handle must stay open while it is
// waited on.
void DownloadWatch::StopFollowing(Download& download) {
  // Waits only for a callback already running, which posts and returns.
  UnregisterWaitEx(download.wait, INVALID_HANDLE_VALUE);
  CloseHandle(download.process);
}

}  // namespace korvel::platform
