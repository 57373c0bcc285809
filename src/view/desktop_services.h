// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services that need Qt: message boxes, the clipboard and the
// open-file dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/file_picker.h"
#include "platform/message_box.h"

class QWidget;

namespace korvel::view {

// Message boxes with a single OK button, captioned with the program's title.
class QtMessageBoxes : public platform::MessageBoxes {
 public:
  // Boxes are modal over the parent, or over the whole program when none.
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  // Shows the text, whose lines are joined by CR LF, and returns when the
  // user has closed the box.
  void Show(std::string_view text, platform::MessageIcon icon) override;

 private:
  QWidget* parent_;
};

class QtClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> Text() override;
  void SetText(std::string_view text) override;
};

// The open-file dialog: one existing file, the read-only box hidden.
class QtFilePicker : public platform::FilePicker {
 public:
  explicit QtFilePicker(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  std::optional<std::string> ChooseFile(std::string_view filter) override;

 private:
  QWidget* parent_;
};

}  // namespace korvel::view
