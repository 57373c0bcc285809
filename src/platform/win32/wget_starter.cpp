// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/wget_starter.h"

#include <windows.h>

#include <string>

#include "platform/paths.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t kWgetExe[] = L"wget.exe";

bool IsFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SearchPath() {
  std::wstring value(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
  if (value.empty()) return value;
  value.resize(GetEnvironmentVariableW(L"PATH", value.data(),
                                       static_cast<DWORD>(value.size())));
  return value;
}

// A folder of PATH without its quotes; empty for one that is not absolute.
fs::path AbsoluteFolder(std::wstring_view entry) {
  std::wstring folder;
  for (const wchar_t c : entry) {
    if (c != L'"') folder += c;
  }
  fs::path path(folder);
  // "C:dl" and "\dl" hang on the current drive's folder or the current
  // drive: only a full path stands by itself.
  if (!path.has_root_name() || !path.has_root_directory()) return {};
  return path;
}

}  // namespace

std::optional<fs::path> FindWgetExeIn(const fs::path& program_folder,
                                      std::wstring_view search_path) {
  if (program_folder.is_absolute() && IsFile(program_folder / kWgetExe)) {
    return program_folder / kWgetExe;
  }
  while (!search_path.empty()) {
    const std::size_t end = search_path.find(L';');
    const fs::path folder = AbsoluteFolder(search_path.substr(0, end));
    if (!folder.empty() && IsFile(folder / kWgetExe)) return folder / kWgetExe;
    if (end == std::wstring_view::npos) break;
    search_path.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::optional<fs::path> FindWgetExe() {
  return FindWgetExeIn(ExecutableFolder(), SearchPath());
}

std::optional<WgetRefusal> ShellWgetStarter::Refusal(
    const WgetArguments&) const {
  if (!find_()) return WgetRefusal::kNoWget;
  return std::nullopt;
}

Status ShellWgetStarter::Start(const WgetArguments& arguments, ShowMode mode) {
  const auto wget = find_();
  if (!wget) return NoSuchFile(Operation::kRun, "wget.exe");
  LaunchRequest request{Narrow(wget->wstring()), {}, "", mode};
  for (const WgetArgument& argument : arguments) {
    request.arguments.push_back(argument.text);
  }
  if (!watch_) return launcher_.Launch(request);
  watch_->Start(request, MaskedUrl(arguments));
  return std::nullopt;
}

std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<ShellWgetStarter>(
      launcher, std::make_unique<ShellNotificationArea>());
}

}  // namespace korvel::platform
