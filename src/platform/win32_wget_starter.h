// SPDX-License-Identifier: GPL-3.0-or-later
// Starting wget on Windows: the shell runs "wget" with the parameter text
// in the current folder, in its own console window, shown normally or
// minimized without taking the focus. The passwords stay in the parameter
// text: on Windows only the same user and the administrators may read
// another process's command line. Windows only.
#pragma once

#include "platform/wget_starter.h"

namespace korvel::platform {

class ShellWgetStarter final : public WgetStarter {
 public:
  explicit ShellWgetStarter(ProcessLauncher& launcher) : launcher_(launcher) {}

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
};

}  // namespace korvel::platform
