// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

namespace korvel::platform {

// Hands the caller sole ownership of a new UTF-8 code page.
std::unique_ptr<CodePage> SystemCodePage() {
  return std::make_unique<Utf8CodePage>();
}

}  // namespace korvel::platform
