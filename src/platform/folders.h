// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of the system as the folder chooser browses them: the
// process's current folder, the folders inside one, the drives, and how a
// path is built on this system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"

namespace korvel::platform {

class Folders {
 public:
  virtual ~Folders() = default;

  // The process's current folder, a full path.
  virtual std::string Current() const = 0;

  // Makes the folder the process's current folder; an error of the
  // operation kChangeFolder with the path when it cannot be.
  virtual Status ChangeTo(const std::string& path) = 0;

  // The names of the folders inside a folder, hidden ones left out, sorted
  // by name regardless of letter case; empty when it cannot be read.
  virtual std::vector<std::string> Inside(const std::string& path) const = 0;

  // The roots a user picks from like drives, the system's first.
  virtual std::vector<std::string> Drives() const = 0;

  // The root a full path begins with, which ends with the separator: "/",
  // or a drive's "C:\".
  virtual std::string RootOf(const std::string& path) const = 0;

  // What separates the folders of a path.
  virtual char Separator() const = 0;
};

// The running system's.
std::unique_ptr<Folders> SystemFolders();

}  // namespace korvel::platform
