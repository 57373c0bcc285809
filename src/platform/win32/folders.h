// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of Windows: the drives the system has ("C:\"), the process's
// current folder, paths with "\" between their folders. Windows only.
#pragma once

#include <string>
#include <vector>

#include "platform/folders.h"

namespace korvel::platform {

class Win32Folders final : public Folders {
 public:
  std::string Current() const override;
  Status ChangeTo(const std::string& path) override;
  // Hidden and system folders left out, as the system's own lists do.
  std::vector<std::string> Inside(const std::string& path) const override;
  // GetLogicalDriveStrings: "A:\", "C:\" ..., in the order of the letters.
  std::vector<std::string> Drives() const override;
  // "C:\" for a path on drive C, "\\server\share\" for a network path.
  std::string RootOf(const std::string& path) const override;
  char Separator() const override { return '\\'; }
};

}  // namespace korvel::platform
