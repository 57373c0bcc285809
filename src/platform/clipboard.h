// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's clipboard, as plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's plain text as it is; nothing when it holds no text or
  // cannot be read.
  virtual std::optional<std::string> Text() = 0;
  // Puts the text on the clipboard, in place of what it held.
  virtual void SetText(std::string_view text) = 0;
};

}  // namespace korvel::platform
