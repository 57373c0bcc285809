// SPDX-License-Identifier: GPL-3.0-or-later
// The process's current folder, the folders inside a folder, and the
// mounted file systems a user picks from like drives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace korvel::platform {

std::string CurrentFolder();

// Makes the folder the process's current folder; the error names the path.
Status ChangeCurrentFolder(const std::string& path);

// The names of the folders inside a folder, hidden ones (".name") left out,
// sorted by name regardless of letter case; empty when it cannot be read.
std::vector<std::string> Subfolders(const std::string& path);

// "/" and the mount points under /media, /mnt and /run/media, in the order
// of a mount table in the format of /proc/self/mounts.
std::vector<std::string> DrivesInMountTable(std::string_view table);
// The same for the running system.
std::vector<std::string> MountedDrives();

}  // namespace korvel::platform
