// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/wget_arguments.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {

// Turns a LaunchRequest into one ShellExecuteExW call. The arguments are wrapped as WgetArgument
// without passwords, so that ParameterText renders them into a single text. StartKeepingProcess
// makes the call and leaves the process handle to its caller; Launch closes it at once, as it does
// not follow the program. The remaining functions build requests for the desktop and for Notepad.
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

HANDLE StartKeepingProcess(const LaunchRequest& request) {
  // These strings have to outlive the call below, because the structure holds only pointers into
  // them.
  const std::wstring program = Widen(request.program);
  const std::wstring parameters = Widen(ParameterTextOf(request.arguments));
  const std::wstring folder = Widen(request.working_directory);
  SHELLEXECUTEINFOW start{};
  start.cbSize = sizeof start;
  // What ShellExecute asks for, and the process.
  start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  // The active window of the program owns whatever box the shell shows.
  start.hwnd = GetActiveWindow();
  // A null verb asks for the default action of the file's type.
  start.lpVerb = request.arguments.empty() ? L"open" : nullptr;
  start.lpFile = program.c_str();
  start.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  start.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  start.nShow = ShowCodeOf(request.show);
  if (!ShellExecuteExW(&start)) return nullptr;
  // This can be null although the call succeeded, when the shell started no new process, so null
  // alone does not mean failure.
  return start.hProcess;
}

Status ShellLauncher::Launch(const LaunchRequest& request) {
  if (const HANDLE process = StartKeepingProcess(request)) {
    // Closing the handle does not end the program; it only stops this process from holding on to
    // it.
    CloseHandle(process);
  }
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
  // The call returns the length without the closing null, which cuts the buffer to the path.
  folder.resize(
      GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size())));
  return std::filesystem::path(folder) / L"notepad.exe";
}

// The name is passed as an argument, so Notepad is run with it; the list of folders is not used
// here.
Result<LaunchRequest> OpenHelpText(std::string_view name,
                                   const std::vector<std::filesystem::path>&) {
  return LaunchRequest{Narrow(SystemNotepad().wstring()),
                       {std::string(name)},
                       "",
                       ShowMode::kNormal};
}

}  // namespace korvel::platform
