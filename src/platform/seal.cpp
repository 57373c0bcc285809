// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/seal.h"

namespace korvel::platform {

// Looks at the mark alone; a damaged value with a mark still counts as sealed.
bool IsSealed(std::string_view value) {
  return value.starts_with(kSealMark) || value.starts_with(kUnpaddedSealMark) ||
         value.starts_with(kWindowsSealMark);
}

}  // namespace korvel::platform
