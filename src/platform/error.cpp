// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/error.h"

namespace korvel::platform {

Error SystemError(Operation operation, std::filesystem::path path,
                  int native_code) {
  return Error{KindOfNativeCode(native_code), native_code, std::move(path),
               operation};
}

Error NoSuchFile(Operation operation, std::filesystem::path path) {
  return SystemError(operation, std::move(path), NoSuchFileCode());
}

bool IsNoFile(const Error& error) {
  switch (error.kind) {
    case ErrorKind::kMissing:
    case ErrorKind::kNotAFolder:
    case ErrorKind::kIsAFolder:
    case ErrorKind::kNotARegularFile:
      return true;
    default:
      return false;
  }
}

}  // namespace korvel::platform
