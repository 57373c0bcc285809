// SPDX-License-Identifier: GPL-3.0-or-later
#include "wgetlauncher/download_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/download_end_texts.h"
#include "wgetlauncher/notification.h"

namespace korvel::wgetlauncher {

using platform::ExitStatusText;
using platform::kCannotStartWget;
using platform::kDownloadFailed;
using platform::kDownloadStopped;
using platform::kDownloadSucceeded;
using platform::kPressEnter;
using platform::SignalText;
using platform::WgetWindow;

namespace {

// Keys typed while wget ran would close the window before its text was
// read.
void ForgetKeysTypedSoFar() {
  if (::isatty(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// Reads standard input up to the end of a line, or until it ends or a
// stop signal comes. The stop signals are blocked while the caller writes
// its question and let through only while this waits for input (ppoll),
// so that one sent at any moment after the question ends the wait.
void WaitForEnter(const sigset_t& stop_signals_let_through) {
  while (true) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::ppoll(&input, 1, nullptr, &stop_signals_let_through) < 0) return;
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n <= 0 || c == '\n') return;
  }
}

// Blocks the stop signals while it lives.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stop;
    ::sigemptyset(&stop);
    for (const int signal : kStopSignals) ::sigaddset(&stop, signal);
    ::sigprocmask(SIG_BLOCK, &stop, &before_);
  }
  ~StopSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  // The signal mask that lets them through again.
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_;
};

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
  const StopSignalsHeld held;
  ForgetKeysTypedSoFar();
  std::fflush(stderr);
  std::printf("\n%s\n%.*s\n", explanation.c_str(),
              static_cast<int>(kPressEnter.size()), kPressEnter.data());
  std::fflush(stdout);
  WaitForEnter(held.before());
}

}  // namespace korvel::wgetlauncher
