// SPDX-License-Identifier: GPL-3.0-or-later
// What korvel-wget shows once the download has ended, by how the user sees
// wget run (wget_launcher_command.h):
//
// - in a terminal window, shown or minimized, a non-zero exit status is
//   explained and the window stays until the user presses Enter; a success
//   closes it at once, and so does wget stopped by a signal (the user
//   closed the window or pressed Ctrl+C);
// - a desktop notification reports every failure, and the success or stop
//   of a download whose end the user cannot see: minimized, or no window;
// - without a window nothing waits.
//
// Without a window mode nothing is shown: korvel-wget ends as wget ends.
#pragma once

#include <signal.h>

#include <optional>
#include <string>

#include "platform/wget_launcher_command.h"

namespace korvel::wgetlauncher {

// The signals that ask the download to stop (the terminal closes, Ctrl+C):
// passed on to wget while it runs, they end a wait on the terminal after
// it.
inline constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

class DownloadEnd {
 public:
  // `url` is the address the notification names, its password masked.
  DownloadEnd(std::optional<platform::WgetWindow> window, std::string url);

  // wget ended with the wait status.
  void AfterWget(int wait_status) const;
  // korvel-wget could not start wget, and has said why on standard error.
  void AfterCannotStart() const;

 private:
  bool InTerminal() const;
  // The user cannot see the end for themselves.
  bool Unseen() const;
  void Notify(std::string_view summary, std::string_view what) const;
  void ExplainAndWait(const std::string& explanation) const;

  std::optional<platform::WgetWindow> window_;
  std::string url_;
};

}  // namespace korvel::wgetlauncher
