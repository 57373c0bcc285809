// SPDX-License-Identifier: GPL-3.0-or-later
// The error of a failed step of Files, on every system.
#pragma once

#include <filesystem>

#include "platform/error.h"

namespace korvel::platform {

// Stands for "something other than a regular file" where the steps of
// Files return a code of the system's.
inline constexpr int kNotARegularFile = -1;

inline Error FileError(Operation operation, const std::filesystem::path& path,
                       int code) {
  if (code == kNotARegularFile) {
    return Error{ErrorKind::kNotARegularFile, 0, path, operation};
  }
  return SystemError(operation, path, code);
}

}  // namespace korvel::platform
