// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of a POSIX system: errno and its kinds.
#include "platform/error.h"

#include <cerrno>
#include <cstring>

namespace korvel::platform {

// Sorts errno values into the program's error kinds and turns them into text for messages; a code
// without a case here, such as EIO, becomes kOther.
ErrorKind KindOfNativeCode(int native_code) {
  switch (native_code) {
    case ENOENT:
      return ErrorKind::kMissing;
    case ENOTDIR:
      return ErrorKind::kNotAFolder;
    case EISDIR:
      return ErrorKind::kIsAFolder;
    case EFBIG:
      return ErrorKind::kTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::kDenied;
    case ENOSPC:
    case EDQUOT:
      return ErrorKind::kDiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorKind::kTooManyOpenFiles;
    case ENAMETOOLONG:
      return ErrorKind::kBadName;
    default:
      return ErrorKind::kOther;
  }
}

int NoSuchFileCode() { return ENOENT; }

// A later strerror call may overwrite its buffer, so the text is copied into the returned string
// at once.
std::string NativeErrorText(int native_code) {
  return std::strerror(native_code);
}

}  // namespace korvel::platform
