// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with one OK button, captioned with the program's title.
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// The application title: the caption of every message box (the
// implementations add it) and the text of the program's taskbar entry.
inline constexpr std::string_view kApplicationTitle = "Korvel";

enum class MessageIcon { kNone, kError, kInformation };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the text (lines joined by CR LF) and returns when the user closed
  // the box.
  virtual void Show(std::string_view text, MessageIcon icon) = 0;
};

// The standard error box: the error icon and the text, with a full stop
// added when it does not end in one.
void ShowError(MessageBoxes& boxes, std::string_view text);

// The text as the error box shows it.
std::string WithFullStop(std::string_view text);

}  // namespace korvel::platform
