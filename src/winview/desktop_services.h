// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of Windows: message boxes, the clipboard and the open-file
// dialog, each owned by the program's active window. Windows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/file_picker.h"
#include "platform/message_box.h"

namespace korvel::winview {

// MessageBoxW with the caption "Korvel", one OK button and the icon.
class Win32MessageBoxes final : public platform::MessageBoxes {
 public:
  void Show(std::string_view text, platform::MessageIcon icon) override;
};

// The clipboard's Unicode text (CF_UNICODETEXT), which the system also
// makes from the text another program put there in its code page.
class Win32Clipboard final : public platform::Clipboard {
 public:
  std::optional<std::string> Text() override;
  void SetText(std::string_view text) override;
};

// The system's open-file dialog (GetOpenFileNameW), its read-only check
// box hidden; title, starting folder and default extension the system's.
class Win32FilePicker final : public platform::FilePicker {
 public:
  std::optional<std::string> ChooseFile(std::string_view filter) override;
};

// A "description|pattern|..." filter as the dialog takes it: each part
// ended by a NUL, and one more NUL at the end.
std::wstring DialogFilter(std::string_view filter);

}  // namespace korvel::winview
