// SPDX-License-Identifier: GPL-3.0-or-later
// A program started in the background that a test can signal and wait for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvel::testing {

// How a child ended.
struct Ending {
  std::optional<int> exit_code;  // when it exited
  std::optional<int> signal;     // when a signal ended it
};

// The ending that a wait status of waitpid() tells.
Ending EndingOf(int wait_status);

class ChildProcess {
 public:
  // Starts the program (no shell; put `env NAME=value` first for another
  // environment). Its standard input is /dev/null; its output is appended
  // to the file `output` when given, else inherited.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::string& output = {});
  // A child still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void Signal(int signal) const;
  // The ending, or no value when the child still runs after the timeout.
  std::optional<Ending> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
};

}  // namespace korvel::testing
