// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/posix_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace korvel::app {
namespace {

// Signal handlers write a byte into one end of a socket pair held in file-level state, and the
// event loop watches and drains the other end.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may only write a byte; the event loop reads it.
int wake_ends[2] = {-1, -1};

void OnSignal(int) {
  // A failing write changes errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_ends[0], &byte, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe() {
  // Non-blocking ends keep the handler from stalling on a full buffer and let Drain stop once
  // nothing is left.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0,
                 wake_ends) != 0) {
    return;
  }
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

SignalPipe::~SignalPipe() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

int SignalPipe::fd() const { return wake_ends[1]; }

void SignalPipe::Drain() {
  char bytes[16];
  while (read(wake_ends[1], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace korvel::app
