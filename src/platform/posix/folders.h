// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of a POSIX system: one root, "/", and the mounted file
// systems a user mounts (under /media, /mnt and /run/media) offered as
// drives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/folders.h"

namespace korvel::platform {

class PosixFolders final : public Folders {
 public:
  std::string Current() const override;
  Status ChangeTo(const std::string& path) override;
  std::vector<std::string> Inside(const std::string& path) const override;
  // "/" and the user's mount points, in the order of the mount table.
  std::vector<std::string> Drives() const override;
  std::string RootOf(const std::string& path) const override;
  char Separator() const override { return '/'; }
};

// "/" and the mount points under /media, /mnt and /run/media, in the order
// of a mount table in the format of /proc/self/mounts.
std::vector<std::string> DrivesInMountTable(std::string_view table);

}  // namespace korvel::platform
