// SPDX-License-Identifier: GPL-3.0-or-later
// Turns SIGTERM, SIGHUP and SIGINT into a close request of the main window,
// so that the histories and settings are saved as on any other close.
#pragma once

#include <QObject>
#include <functional>

#include "app/posix_signals.h"

class QSocketNotifier;

namespace korvel::app {

class CloseOnSignals : public QObject {
 public:
  // `close` runs on the event loop, never inside the signal handler.
  explicit CloseOnSignals(std::function<void()> close);

 private:
  std::function<void()> close_;
  SignalPipe pipe_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace korvel::app
