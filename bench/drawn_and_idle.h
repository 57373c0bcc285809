// SPDX-License-Identifier: GPL-3.0-or-later
// Where a start-up ends for the benchmark: the window has been drawn and the
// event loop has nothing left to do. Both programs of the start-up benchmark
// end there the same way.
#pragma once

class QWidget;

namespace korvel::bench {

// Call once the window is shown. At the first moment after the window's
// first paint that the event loop would wait for new events, writes
// "shown SECONDS" to standard output, SECONDS being the processor time the
// process has used so far, and quits the application.
void ReportWhenDrawnAndIdle(QWidget& window);

}  // namespace korvel::bench
