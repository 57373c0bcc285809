// SPDX-License-Identifier: GPL-3.0-or-later
// What only POSIX asks about the program's folders: the key that seals the
// passwords, the hand-over folder and the download folder of XDG (compare
// platform/win32/paths.h).
#pragma once

#include <filesystem>

#include "platform/paths.h"

namespace korvel::platform {

// The key that seals the stored passwords: always in $XDG_DATA_HOME/korvel/,
// never beside a portable korvel.ini, which may travel to other machines.
std::filesystem::path SealKeyPath(const EnvironmentLookup& environment);

// Where Korvel hands the passwords of a download over to korvel-wget: the
// memory-backed runtime folder, $XDG_RUNTIME_DIR/korvel, else a folder
// under the user's own home, $XDG_STATE_HOME/korvel/run; never a name that
// another user could guess and take first in a folder that all may write.
std::filesystem::path HandOverFolder(const EnvironmentLookup& environment);

// The user's download folder as `xdg-user-dir DOWNLOAD` names it: the
// XDG_DOWNLOAD_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or
// a full path), else the variable XDG_DOWNLOAD_DIR. When that names none,
// or the home folder itself, it is $HOME/Downloads: a download into the
// home folder could put a file where the shell or wget reads its own
// (.bash_aliases, .wgetrc).
std::filesystem::path DownloadFolder(const EnvironmentLookup& environment);

// Makes the download folder the process's current folder, creating it
// when it is missing; the home folder when that fails. For a start from the
// desktop, which starts programs in the home folder.
void EnterDownloadFolder(const EnvironmentLookup& environment);

}  // namespace korvel::platform
