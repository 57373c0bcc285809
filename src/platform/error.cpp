// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/error.h"

#include <cerrno>

namespace korvel::platform {

std::string IoErrorText(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "File access denied";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case ENAMETOOLONG:
      return "Invalid filename";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(error_number);
  }
}

Error IoError(int error_number) {
  return Error{error_number, IoErrorText(error_number)};
}

}  // namespace korvel::platform
