// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

// Starts a program with posix_spawnp and lets a test signal it, poll for its end and clean it up.
// The methods share ending_: once Wait() has reaped the child and stored its ending, Signal() and
// the destructor leave the pid alone, since the system may have given it to another process.
extern char** environ;

namespace korvel::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the file when 2 is
    // made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // A copy, because posix_spawnp wants pointers to writable strings.
  std::vector<std::string> args = argv;
  const int error = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr,
                                 Pointers(args).data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " +
                             std::strerror(error));
  }
}

ChildProcess::~ChildProcess() {
  if (ending_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

Ending EndingOf(int wait_status) {
  Ending ending;
  if (WIFEXITED(wait_status)) ending.exit_code = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) ending.signal = WTERMSIG(wait_status);
  return ending;
}

void ChildProcess::Signal(int signal) const {
  if (!ending_) ::kill(pid_, signal);
}

std::optional<Ending> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ending_) {
    int status = 0;
    // WNOHANG gives 0 while the child runs. Asking before looking at the clock means that even a
    // zero timeout notices a child that has ended.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ending_ = EndingOf(status);
    } else if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return ending_;
}

}  // namespace korvel::testing
