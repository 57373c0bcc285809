// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's clipboard, read as plain text.
#pragma once

#include <optional>
#include <string>

namespace korvel::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's plain text as it is; nothing when it holds no text or
  // cannot be read.
  virtual std::optional<std::string> Text() = 0;
};

}  // namespace korvel::platform
