// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/path_text.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramFolder = "korvel";

std::string PasswordDatabaseHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) !=
          0 ||
      !found || !found->pw_dir) {
    return {};
  }
  return found->pw_dir;
}

// An XDG base folder: the variable when it holds an absolute path (a
// relative one is invalid and ignored), else the default under HOME.
fs::path XdgFolder(const EnvironmentLookup& environment,
                   std::string_view variable, std::string_view fallback) {
  if (const auto value = environment(variable)) {
    const fs::path folder(*value);
    if (folder.is_absolute()) return folder;
  }
  return fs::path(environment("HOME").value_or("")) / fallback;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (name == "HOME" && (!value || !*value)) {
      if (std::string home = PasswordDatabaseHome(); !home.empty()) return home;
    }
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

ProgramFiles LocateProgramFiles(const fs::path& executable_folder,
                                const EnvironmentLookup& environment,
                                bool settings_beside_executable) {
  if (settings_beside_executable) {
    return ProgramFiles{executable_folder / kSettingsName,
                        executable_folder / kUrlHistoryName,
                        executable_folder / kFolderHistoryName, true};
  }
  const fs::path config =
      XdgFolder(environment, "XDG_CONFIG_HOME", ".config") / kProgramFolder;
  const fs::path state =
      XdgFolder(environment, "XDG_STATE_HOME", ".local/state") / kProgramFolder;
  return ProgramFiles{config / kSettingsName, state / kUrlHistoryName,
                      state / kFolderHistoryName, false};
}

ProgramFiles LocateProgramFiles() {
  const fs::path folder = ExecutableFolder();
  std::error_code ignored;
  const bool beside =
      !folder.empty() && fs::is_regular_file(folder / kSettingsName, ignored);
  return LocateProgramFiles(folder, ProcessEnvironment(), beside);
}

fs::path SealKeyPath(const EnvironmentLookup& environment) {
  return XdgFolder(environment, "XDG_DATA_HOME", ".local/share") /
         kProgramFolder / "seal.key";
}

fs::path PathOf(std::string_view text) { return fs::path(std::string(text)); }

fs::path ExecutableFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

}  // namespace korvel::platform
