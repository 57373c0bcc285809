// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawn_and_idle.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace korvel::bench {
namespace {

// Watches the window for its first paint event, then waits until the event dispatcher is about to
// block, and at that point prints the processor time used and quits. The filter is a child of the
// window, which therefore deletes it.
void ReportAndQuit() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  char line[64];
  const int length =
      std::snprintf(line, sizeof line, "shown %lld.%09ld\n",
                    static_cast<long long>(cpu.tv_sec), cpu.tv_nsec);
  (void)!write(STDOUT_FILENO, line, static_cast<std::size_t>(length));
  QApplication::quit();
}

class FirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // The window has not handled the paint yet, so the report waits for the loop to run dry.
      connect(QAbstractEventDispatcher::instance(),
              &QAbstractEventDispatcher::aboutToBlock, this, &ReportAndQuit,
              Qt::SingleShotConnection);
    }
    // False passes the event on, so the window still paints.
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace

void ReportWhenDrawnAndIdle(QWidget& window) {
  window.installEventFilter(new FirstPaint(&window));
  // A window drawn before the filter was in place is drawn once more.
  window.update();
}

}  // namespace korvel::bench
