// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_application.h"

// Passes the process arguments to Run and returns its exit status.
int main(int argc, char** argv) { return korvel::app::Run(argc, argv); }
