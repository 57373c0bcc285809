// SPDX-License-Identifier: GPL-3.0-or-later
// The files in which Korvel hands the passwords of one download over to
// korvel-wget (see wget_passwords.h): each 0600 with a fresh random name,
// in a folder of the user's own that no one else may enter (HandOverFolder
// in paths.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/error.h"
#include "platform/posix/paths.h"

namespace korvel::platform {

class PasswordHandOver {
 public:
  // korvel-wget takes its file within moments; one left this long was
  // never taken (the terminal did not start, say) and is removed.
  static constexpr std::chrono::seconds kStaleAge{60};

  explicit PasswordHandOver(std::filesystem::path folder);

  // In HandOverFolder.
  static PasswordHandOver ForUser(const EnvironmentLookup& environment);

  const std::filesystem::path& folder() const { return folder_; }

  // A fresh one-time name in the folder; nothing is made yet.
  std::filesystem::path NewFile() const;

  // Makes the folder and those on the way to it when they are missing
  // (0700), refuses one that another
  // user owns or that is not a folder, and creates the file, 0600, with the
  // text. On failure nothing is left; the error is of the operation
  // kCreate, with the file's path.
  Status Write(const std::filesystem::path& file, std::string_view text) const;

  // Removes a file that Write made, when it is still there.
  void Remove(const std::filesystem::path& file) const;

  // Removes the hand-over files older than kStaleAge.
  void RemoveStale() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace korvel::platform
