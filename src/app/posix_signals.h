// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGHUP and SIGINT written into a pipe, so that the event loop
// learns of them outside the signal handler, where nearly nothing may run.
#pragma once

namespace korvel::app {

class SignalPipe {
 public:
  // Installs the handlers. When the pipe cannot be made, the signals keep
  // their defaults and fd() is negative.
  SignalPipe();
  // Gives the signals their defaults back.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // The end to watch for reading: it becomes readable when a signal came.
  int fd() const;
  // Reads what the signals wrote, so that the end waits for the next one.
  void Drain();
};

}  // namespace korvel::app
