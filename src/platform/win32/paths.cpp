// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's own files live on Windows: beside the executable
// whenever any of them is there, even where that folder cannot be written
// (a CD, a share: a write then fails as any write does); without them,
// beside it when it can be written, else (an installation under Program
// Files) in the user's %APPDATA%\Korvel.
#include <windows.h>

#include "platform/path_text.h"
#include "platform/paths.h"
#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

// Whether a file can be made in the folder: tried with one that is gone
// again as soon as it is closed.
bool CanWriteIn(const fs::path& folder) {
  const fs::path probe = folder / (L".korvel-write-probe-" +
                                   std::to_wstring(GetCurrentProcessId()));
  const HANDLE file =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN |
                      FILE_FLAG_DELETE_ON_CLOSE,
                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

fs::path PathOf(std::string_view text) { return fs::path(Widen(text)); }

EnvironmentLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const std::wstring wide_name = Widen(name);
    const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    value.resize(length);
    return Narrow(value);
  };
}

ProgramFiles LocateProgramFiles(const fs::path& executable_folder,
                                const EnvironmentLookup& environment,
                                bool settings_beside_executable) {
  fs::path folder = executable_folder;
  if (!settings_beside_executable) {
    folder = PathOf(environment("APPDATA").value_or("")) / L"Korvel";
  }
  return ProgramFiles{folder / kSettingsName, folder / kUrlHistoryName,
                      folder / kFolderHistoryName, settings_beside_executable};
}

bool FilesBelongBeside(const fs::path& executable_folder,
                       const std::function<bool()>& folder_can_be_written) {
  if (executable_folder.empty()) return false;
  for (const std::string_view name :
       {kSettingsName, kUrlHistoryName, kFolderHistoryName}) {
    std::error_code ignored;
    if (fs::exists(executable_folder / PathOf(name), ignored)) return true;
  }
  return folder_can_be_written();
}

ProgramFiles LocateProgramFiles() {
  const fs::path folder = ExecutableFolder();
  return LocateProgramFiles(
      folder, ProcessEnvironment(),
      FilesBelongBeside(folder, [&folder] { return CanWriteIn(folder); }));
}

fs::path ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return fs::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace korvel::platform
