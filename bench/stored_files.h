// SPDX-License-Identifier: GPL-3.0-or-later
// What a returning user's start-up reads, for the start-up benchmarks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/file_picker.h"
#include "platform/message_box.h"

namespace korvel::bench {

// Stands in for the desktop while the benchmarks set up their input; a
// message box there means the set-up went wrong.
class NoDesktop final : public platform::MessageBoxes,
                        public platform::Clipboard,
                        public platform::FilePicker {
 public:
  void Show(std::string_view text, platform::MessageIcon) override {
    throw std::runtime_error("message box: " + std::string(text));
  }
  std::optional<std::string> Text() override { return std::nullopt; }
  void SetText(std::string_view) override {}
  std::optional<std::string> ChooseFile(std::string_view) override {
    return std::nullopt;
  }
};

// Writes korvel.ini with every option saved (passwords sealed) and both
// histories full, where the program keeps them on this system. The folder
// history's folders are `folder_prefix` and a number.
void WriteStoredFiles(std::string_view folder_prefix);

}  // namespace korvel::bench
