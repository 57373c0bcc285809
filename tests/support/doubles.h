// Recording stand-ins for the services that cannot run in a test: they keep
// what they were asked.
#pragma once

#include <string>
#include <vector>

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

}  // namespace korvel::testing
