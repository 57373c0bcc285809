// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's dialog for choosing one existing file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // Shows the dialog modally with a filter of "description|pattern" pairs
  // joined by "|"; the chosen file's full path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(std::string_view filter) = 0;
};

}  // namespace korvel::platform
