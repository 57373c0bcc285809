// SPDX-License-Identifier: GPL-3.0-or-later
// Recording stand-ins for the services that cannot run in a test: they keep
// what they were asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/file_picker.h"
#include "platform/launcher.h"
#include "platform/message_box.h"

namespace korvel::testing {

class RecordingMessageBoxes : public platform::MessageBoxes {
 public:
  struct Shown {
    std::string text;
    platform::MessageIcon icon;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  void Show(std::string_view text, platform::MessageIcon icon) override {
    shown.push_back(Shown{std::string(text), icon});
  }

  std::vector<Shown> shown;
};

class RecordingLauncher : public platform::ProcessLauncher {
 public:
  platform::Status Launch(const platform::LaunchRequest& request) override {
    requests.push_back(request);
    return result;
  }

  std::vector<platform::LaunchRequest> requests;
  platform::Status result;  // what every launch answers
};

class FakeClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> Text() override { return text; }
  void SetText(std::string_view set) override { text = std::string(set); }

  std::optional<std::string> text;  // what the clipboard holds as text
};

class RecordingFilePicker : public platform::FilePicker {
 public:
  std::optional<std::string> ChooseFile(std::string_view filter) override {
    filters.emplace_back(filter);
    return answer;
  }

  std::vector<std::string> filters;   // one per dialog shown
  std::optional<std::string> answer;  // the file the user picks, or cancels
};

}  // namespace korvel::testing
