// SPDX-License-Identifier: GPL-3.0-or-later
// Starting wget on Windows: the shell runs "wget" with the parameter text
// in the current folder, in its own console window, shown normally or
// minimized without taking the focus. The passwords stay in the parameter
// text: on Windows only the same user and the administrators may read
// another process's command line. Started with a watch, the process is
// followed until it ends, and a notification tells how it ended
// (win32_download_watch.h). Windows only.
#pragma once

#include <memory>

#include "platform/wget_starter.h"
#include "platform/win32_download_watch.h"

namespace korvel::platform {

class ShellWgetStarter final : public WgetStarter {
 public:
  // Without a watch, through the launcher, unfollowed.
  explicit ShellWgetStarter(ProcessLauncher& launcher) : launcher_(launcher) {}
  // Through the shell, each process followed until it ends, and how it
  // ended shown in the area.
  ShellWgetStarter(ProcessLauncher& launcher,
                   std::unique_ptr<NotificationArea> area)
      : launcher_(launcher),
        area_(std::move(area)),
        watch_(std::make_unique<DownloadWatch>(*area_)) {}

  // Never: a wget that is not there is the shell's to report, after the
  // histories and the command log have their update.
  std::optional<WgetRefusal> Refusal(const WgetArguments&) const override {
    return std::nullopt;
  }
  Status Start(const WgetArguments& arguments, ShowMode mode) override;
  // Nothing is ever handed over outside the command line.
  void ClearLeftovers() override {}

 private:
  ProcessLauncher& launcher_;
  std::unique_ptr<NotificationArea> area_;
  std::unique_ptr<DownloadWatch> watch_;  // goes before the area it shows in
};

}  // namespace korvel::platform
