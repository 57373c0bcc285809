// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on a POSIX system: a file that fails to be read for root too.
#include <gtest/gtest.h>

#include <cerrno>

#include "settings/reader.h"
#include "test_support.h"
#include "test_window.h"
#include "ui/messages.h"

namespace korvel::settings {
namespace {

class PosixReaderTest : public ::testing::Test {
 protected:
  TestWindow window_;
};

TEST_F(PosixReaderTest, AFileThatCannotBeReadIsReportedWithNothingApplied) {
  // Reading this process's memory at offset 0 fails with EIO, also for root.
  const WindowState before = StateOf(window_.form());
  const ReadResult result = ui::ReadSettings(window_, "/proc/self/mem");
  EXPECT_EQ(result.error, platform::SystemError(platform::Operation::kOpen,
                                                "/proc/self/mem", EIO));
  EXPECT_EQ(ui::ErrorText(*result.error),
            "Cannot open file /proc/self/mem (Input/output error)");
  EXPECT_EQ(StateOf(window_.form()), before);
}

}  // namespace
}  // namespace korvel::settings
