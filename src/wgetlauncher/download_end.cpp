// SPDX-License-Identifier: GPL-3.0-or-later
#include "wgetlauncher/download_end.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "wgetlauncher/notification.h"
#include "wgetlauncher/texts.h"

namespace korvel::wgetlauncher {

using platform::WgetWindow;

namespace {

// Keys typed while wget ran would close the window before its text was
// read.
void ForgetKeysTypedSoFar() {
  if (::isatty(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// Reads standard input up to the end of a line, or until it ends or a
// signal asks korvel-wget to stop.
void WaitForEnter() {
  char c = 0;
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n <= 0 || c == '\n') return;
  }
}

}  // namespace

DownloadEnd::DownloadEnd(std::optional<WgetWindow> window, std::string url)
    : window_(window), url_(std::move(url)) {}

bool DownloadEnd::InTerminal() const {
  return window_ == WgetWindow::kShown || window_ == WgetWindow::kMinimized;
}

bool DownloadEnd::Unseen() const {
  return window_ == WgetWindow::kMinimized || window_ == WgetWindow::kNone;
}

void DownloadEnd::AfterWget(int wait_status) const {
  if (!window_) return;
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) {
    if (Unseen()) Notify(kDownloadSucceeded, "");
    return;
  }
  if (WIFEXITED(wait_status)) {
    const std::string explanation = ExitStatusText(WEXITSTATUS(wait_status));
    Notify(kDownloadFailed, explanation);
    ExplainAndWait(explanation);
    return;
  }
  if (WIFSIGNALED(wait_status) && Unseen()) {
    Notify(kDownloadStopped, SignalText(WTERMSIG(wait_status)));
  }
}

void DownloadEnd::AfterCannotStart() const {
  if (!window_) return;
  Notify(kDownloadFailed, kCannotStartWget);
  ExplainAndWait(std::string(kCannotStartWget));
}

void DownloadEnd::Notify(std::string_view summary,
                         std::string_view what) const {
  std::string body = url_;
  if (!what.empty()) (body += body.empty() ? "" : "\n") += what;
  NotifyDetached(Notification{std::string(summary), std::move(body)});
}

void DownloadEnd::ExplainAndWait(const std::string& explanation) const {
  if (!InTerminal()) return;
  ForgetKeysTypedSoFar();
  std::fflush(stderr);
  std::printf("\n%s\n%.*s\n", explanation.c_str(),
              static_cast<int>(kPressEnter.size()), kPressEnter.data());
  std::fflush(stdout);
  WaitForEnter();
}

}  // namespace korvel::wgetlauncher
