// SPDX-License-Identifier: GPL-3.0-or-later
// The korvel program itself, which writes one line to its standard output
// once its window is drawn and idle, then ends.
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "app/qt_application.h"
#include "drawn_and_idle.h"

namespace {

// The main window: the only window shown at start-up.
QWidget& ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) return *widget;
  }
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  return korvel::app::Run(
      argc, argv, [] { korvel::bench::ReportWhenDrawnAndIdle(ShownWindow()); });
}
