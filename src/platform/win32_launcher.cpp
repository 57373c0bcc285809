// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32_launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/wget_arguments.h"
#include "platform/wide_text.h"

namespace korvel::platform {

// Gives each argument an empty password, so ParameterText, which takes WgetArgument values, can
// join plain arguments for other programs too.
std::string ParameterTextOf(const std::vector<std::string>& arguments) {
  WgetArguments rendered;
  for (const std::string& argument : arguments) {
    rendered.push_back(WgetArgument{.text = argument, .password = {}});
  }
  return ParameterText(rendered);
}

int ShowCodeOf(ShowMode mode) {
  return mode == ShowMode::kMinimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
}

// The arguments pick the verb: with none the target itself is opened by "open", with some the null
// verb leaves the choice to the shell's default. The wide strings are named locals because the
// call borrows their pointers.
Status ShellLauncher::Launch(const LaunchRequest& request) {
  const std::wstring program = Widen(request.program);
  const std::wstring parameters = Widen(ParameterTextOf(request.arguments));
  const std::wstring folder = Widen(request.working_directory);
  // The active window of the program owns whatever box the shell shows.
  ShellExecuteW(
      GetActiveWindow(), request.arguments.empty() ? L"open" : nullptr,
      program.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
      folder.empty() ? nullptr : folder.c_str(), ShowCodeOf(request.show));
  return std::nullopt;
}

std::unique_ptr<ProcessLauncher> SystemLauncher() {
  return std::make_unique<ShellLauncher>();
}

LaunchRequest OpenWithDesktop(std::string target) {
  return LaunchRequest{std::move(target), {}, "", ShowMode::kNormal};
}

std::filesystem::path SystemNotepad() {
  std::wstring folder(MAX_PATH, L'\0');
  // The return value is the length without the terminating NUL, so this cuts the buffer to the
  // path alone: "C:\Windows\System32" leaves 19 characters. Uncut, the NULs would stay inside the
  // path.
  folder.resize(
      GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
  return std::filesystem::path(folder) / L"notepad.exe";
}

Result<LaunchRequest> OpenHelpText(std::string_view name,
                                   const std::vector<std::filesystem::path>&) {
  // The full path keeps Notepad from being looked up by bare name. It is narrowed because a
  // request holds UTF-8, which Launch widens again.
  return LaunchRequest{Narrow(SystemNotepad().wstring()),
                       {std::string(name)},
                       "",
                       ShowMode::kNormal};
}

}  // namespace korvel::platform
