// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32_wget_starter.h"

namespace korvel::platform {

Status ShellWgetStarter::Start(const WgetArguments& arguments, ShowMode mode) {
  LaunchRequest request{"wget", {}, "", mode};
  for (const WgetArgument& argument : arguments) {
    request.arguments.push_back(argument.text);
  }
  return launcher_.Launch(request);
}

std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<ShellWgetStarter>(launcher);
}

}  // namespace korvel::platform
