// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/posix/launcher.h"
#include "test_support.h"

extern char** environ;

namespace korvel::testing {

VirtualDisplay::VirtualDisplay() {
  const auto xvfb = platform::FindProgram("Xvfb");
  if (!xvfb) {
    problem_ = "Xvfb is not installed";
    return;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    problem_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -noreset: by default the server starts afresh whenever its last client
  // leaves (the readiness check below, say), and a client that comes in
  // the meantime cannot connect.
  std::vector<std::string> args = {xvfb->string(), "-displayfd", "3",
                                   "-nolisten",    "tcp",        "-noreset",
                                   "-screen",      "0",          "800x600x24"};
  const int error = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr,
                                Pointers(args).data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (error != 0) {
    pid_ = -1;
    problem_ = std::string("cannot run Xvfb: ") + std::strerror(error);
    close(ends[0]);
    return;
  }
  // Xvfb writes the display's number on a line of its own once it listens.
  std::string number;
  pollfd ready{ends[0], POLLIN, 0};
  char c;
  while (poll(&ready, 1, 30000) == 1 && read(ends[0], &c, 1) == 1 &&
         c != '\n') {
    number += c;
  }
  close(ends[0]);
  if (number.empty()) {
    problem_ = "Xvfb named no display";
    return;
  }
  const std::string name = ":" + number;
  // Ready means a client can talk to it, not only that it chose a number.
  if (platform::FindProgram("xdotool") &&
      !WaitUntil(
          [&] {
            return RunProcess({"xdotool", "getdisplaygeometry"}, ".",
                              {"DISPLAY=" + name})
                       .exit_code == 0;
          },
          std::chrono::seconds(30))) {
    problem_ = "no client could reach Xvfb on " + name;
    return;
  }
  name_ = name;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace korvel::testing
