// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "doubles.h"

namespace korvel::platform {
namespace {

// Pins down what ShowError passes on: the text with the error icon, and a full stop added where
// none ends it, so "Disk full." stays unchanged while the message closing with a bracket gains
// one.
TEST(ShowErrorTest, ShowsTheErrorIconAndEndsWithAFullStop) {
  testing::RecordingMessageBoxes boxes;
  ShowError(boxes, "File not found");
  ShowError(boxes, "Disk full.");
  ShowError(boxes, "Cannot create file /x/y (Not a directory)");
  using Shown = testing::RecordingMessageBoxes::Shown;
  EXPECT_EQ(boxes.shown,
            (std::vector<Shown>{{"File not found.", MessageIcon::kError},
                                {"Disk full.", MessageIcon::kError},
                                {"Cannot create file /x/y (Not a directory).",
                                 MessageIcon::kError}}));
}

}  // namespace
}  // namespace korvel::platform
