// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/close_on_signals.h"

#include <QSocketNotifier>
#include <utility>

namespace korvel::app {

// Watches the signal pipe's read end from the Qt event loop and drains it before running the
// callback; without a pipe, no notifier is made.
CloseOnSignals::CloseOnSignals(std::function<void()> close)
    : close_(std::move(close)) {
  if (pipe_.fd() < 0) return;
  notifier_ = new QSocketNotifier(pipe_.fd(), QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] {
    pipe_.Drain();
    close_();
  });
}

}  // namespace korvel::app
