// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

namespace korvel::platform {

std::string WithFullStop(std::string_view text) {
  std::string shown(text);
  if (!shown.ends_with('.')) shown += '.';
  return shown;
}

void ShowError(MessageBoxes& boxes, std::string_view text) {
  boxes.Show(WithFullStop(text), MessageIcon::kError);
}

}  // namespace korvel::platform
