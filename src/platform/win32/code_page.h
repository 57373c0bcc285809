// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI code page of Windows, in which wget.exe reads its command line
// and Korvel writes its files. Windows only.
#pragma once

#include "platform/code_page.h"

namespace korvel::platform {

class AnsiCodePage final : public CodePage {
 public:
  bool Holds(char32_t character) const override;
};

}  // namespace korvel::platform
