// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's own files live: beside the executable for portable use,
// else in the user's own folders. On POSIX a copy is portable when
// korvel.ini is beside it, and the files are otherwise in the XDG folders;
// on Windows when any of its files is beside it or, with none there, when
// its folder can be written, and otherwise in %APPDATA%\Korvel.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

// Looks up an environment variable; no value when it is not set.
using EnvironmentLookup =
    std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment; HOME falls back to the user's home folder
// from the password database when it is not set.
EnvironmentLookup ProcessEnvironment();

// The files' names, the same wherever they are.
inline constexpr std::string_view kSettingsName = "korvel.ini";
inline constexpr std::string_view kUrlHistoryName = "urlcache.vss";
inline constexpr std::string_view kFolderHistoryName = "dircache.vss";

struct ProgramFiles {
  std::filesystem::path settings;        // korvel.ini
  std::filesystem::path url_history;     // urlcache.vss
  std::filesystem::path folder_history;  // dircache.vss
  // All three beside the executable. Otherwise they are in the user's
  // folders, which may not exist yet and are made on the first write.
  bool portable = false;

  friend bool operator==(const ProgramFiles&, const ProgramFiles&) = default;
};

// The files' places, given the executable's folder, the environment and
// whether the files go beside the executable (see above).
ProgramFiles LocateProgramFiles(const std::filesystem::path& executable_folder,
                                const EnvironmentLookup& environment,
                                bool settings_beside_executable);

// The same for the running program.
ProgramFiles LocateProgramFiles();

// The folder of the running executable; empty when the system does not tell.
std::filesystem::path ExecutableFolder();

}  // namespace korvel::platform
