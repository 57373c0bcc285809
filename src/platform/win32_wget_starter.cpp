// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32_wget_starter.h"

namespace korvel::platform {

Status ShellWgetStarter::Start(const WgetArguments& arguments, ShowMode mode) {
  LaunchRequest request{"wget", {}, "", mode};
  for (const WgetArgument& argument : arguments) {
    request.arguments.push_back(argument.text);
  }
  // Without a watch the launcher's status is returned. With one the launcher is bypassed, and the
  // watch gets the full request to run but only the masked URL as its text.
  if (!watch_) return launcher_.Launch(request);
  watch_->Start(request, MaskedUrl(arguments));
  return std::nullopt;
}

std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<ShellWgetStarter>(
      launcher, std::make_unique<ShellNotificationArea>());
}

}  // namespace korvel::platform
