// SPDX-License-Identifier: GPL-3.0-or-later
// An X server of a test's own, on the first free display.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace korvel::testing {

class VirtualDisplay {
 public:
  // Starts Xvfb and waits until a client can talk to it.
  VirtualDisplay();
  // Ends the server gently, so that it removes its socket and lock before
  // the next server looks for a free display.
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", or nothing when the server did not come up; then problem() says
  // why.
  const std::optional<std::string>& name() const { return name_; }
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> name_;
  std::string problem_;
};

}  // namespace korvel::testing
