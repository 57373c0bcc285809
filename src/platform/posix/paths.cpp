// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/path_text.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

// Works out where Korvel keeps its own files and where downloads go, reading variables through a
// lookup function that the caller passes in. XdgFolder holds the shared rule for base folders, and
// the callers add the program's own folder or a file name to its result. ProcessEnvironment is the
// lookup over the real variables. The functions only compute paths, reading the disk where they
// must, except EnterDownloadFolder, which makes a folder and changes the process's current one.
constexpr std::string_view kProgramFolder = "korvel";

// Gives empty text when the user has no entry or the lookup fails. The strings of the entry lie in
// the local buffer, so the home is copied into the result before the buffer goes. sysconf may give
// -1 for "no fixed limit", hence the size of 16384.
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
  // A variable set to empty text makes an empty path, which is not absolute, so it counts as
  // unset.
  if (const auto value = environment(variable)) {
    const fs::path folder(*value);
    if (folder.is_absolute()) return folder;
  }
  return fs::path(environment("HOME").value_or("")) / fallback;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // A string_view need not end in a NUL, which getenv needs, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    // An empty HOME is replaced like a missing one. When the password database has no home either,
    // the lookup goes on with what the variable gave.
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
  // Settings and histories part here: with HOME=/home/ann and no XDG variables, the settings lie
  // in /home/ann/.config/korvel and both histories in /home/ann/.local/state/korvel.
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
  // Without the check for an empty folder, the name alone would be looked up in the current
  // folder, and a settings file there would be taken for a portable one. An error of the file
  // check counts as "not there".
  const bool beside =
      !folder.empty() && fs::is_regular_file(folder / kSettingsName, ignored);
  return LocateProgramFiles(folder, ProcessEnvironment(), beside);
}

fs::path SealKeyPath(const EnvironmentLookup& environment) {
  return XdgFolder(environment, "XDG_DATA_HOME", ".local/share") /
         kProgramFolder / "seal.key";
}

namespace {

// The value of a user-dirs.dirs line `NAME="$HOME/..."` or `NAME="/..."`,
// as the shell that xdg-user-dir runs reads it; no value for another form.
std::optional<fs::path> UserDirValue(std::string_view value,
                                     const fs::path& home) {
  // The size is checked first: front() and back() need at least one character, and a lone quote
  // would pass as both ends.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    return std::nullopt;
  }
  value = value.substr(1, value.size() - 2);
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    path += value[i];
  }
  constexpr std::string_view kHome = "$HOME";
  // $HOME counts only as a whole name: "$HOMEWORK/x" is not expanded and, not being absolute,
  // gives no value.
  if (std::string_view(path).starts_with(kHome) &&
      (path.size() == kHome.size() || path[kHome.size()] == '/')) {
    // Appending an absolute path would replace the home, so the leading slash goes: "$HOME/Load"
    // leaves "/Load", then "Load", and gives /home/ann/Load.
    return home / fs::path(path.substr(kHome.size())).relative_path();
  }
  if (!fs::path(path).is_absolute()) return std::nullopt;
  return fs::path(path);
}

std::optional<fs::path> ConfiguredDownloadFolder(
    const EnvironmentLookup& environment, const fs::path& home) {
  constexpr std::string_view kName = "XDG_DOWNLOAD_DIR=";
  std::optional<fs::path> folder;
  std::ifstream dirs(XdgFolder(environment, "XDG_CONFIG_HOME", ".config") /
                     "user-dirs.dirs");
  // The loop runs to the end of the file, so the last usable line wins, as with assignments in a
  // shell. An unusable line leaves an earlier value standing, and a file that cannot be opened
  // gives no lines.
  for (std::string line; std::getline(dirs, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    const std::string_view entry = std::string_view(line).substr(start);
    if (!entry.starts_with(kName)) continue;
    if (auto value = UserDirValue(entry.substr(kName.size()), home)) {
      folder = std::move(value);
    }
  }
  if (folder) return folder;
  if (const auto variable = environment("XDG_DOWNLOAD_DIR")) {
    if (fs::path(*variable).is_absolute()) return fs::path(*variable);
  }
  return std::nullopt;
}

}  // namespace

fs::path DownloadFolder(const EnvironmentLookup& environment) {
  const fs::path home(environment("HOME").value_or("/"));
  const auto configured = ConfiguredDownloadFolder(environment, home);
  // Appending "" ends both paths in a slash, so /home/ann, /home/ann/ and /home/ann/x/.. compare
  // equal once normalized. The comparison is of text only; symbolic links are not resolved.
  if (configured &&
      (*configured / "").lexically_normal() != (home / "").lexically_normal()) {
    return *configured;
  }
  return home / "Downloads";
}

void EnterDownloadFolder(const EnvironmentLookup& environment) {
  const fs::path folder = DownloadFolder(environment);
  // The error is not looked at, since the chdir that follows shows whether the folder can be used.
  std::error_code not_made;
  fs::create_directories(folder, not_made);
  if (::chdir(folder.c_str()) == 0) return;
  if (const auto home = environment("HOME")) {
    [[maybe_unused]] const int stays = ::chdir(home->c_str());
  }
}

fs::path HandOverFolder(const EnvironmentLookup& environment) {
  if (const auto runtime = environment("XDG_RUNTIME_DIR")) {
    const fs::path folder(*runtime);
    if (folder.is_absolute()) return folder / kProgramFolder;
  }
  return XdgFolder(environment, "XDG_STATE_HOME", ".local/state") /
         kProgramFolder / "run";
}

fs::path PathOf(std::string_view text) { return fs::path(std::string(text)); }

fs::path ExecutableFolder() {
  std::error_code error;
  // The link names the executable itself, so a start through a symbolic link still gives the real
  // folder. An empty result makes LocateProgramFiles use the XDG folders.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

}  // namespace korvel::platform
