// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of a GUI test program: the offscreen platform must be chosen
// before the QApplication exists, or the program aborts without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "view/look.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  korvel::view::SetUpApplication(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
