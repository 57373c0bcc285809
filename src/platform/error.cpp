// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/error.h"

namespace korvel::platform {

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
