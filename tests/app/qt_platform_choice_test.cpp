// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_platform_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::app {
namespace {

// Checks PreferredPlatform against a table in which each row gives a display, a platform already
// chosen, the command line and the answer expected, where no value means that no platform is asked
// for.
struct Row {
  const char* display;
  const char* chosen;
  std::vector<std::string_view> arguments;
  std::optional<std::string> asked;
};

class PlatformChoiceTest : public ::testing::TestWithParam<Row> {};

TEST_P(PlatformChoiceTest, AsksForX11OnlyWhenThereIsADisplayAndNoChoice) {
  const Row& row = GetParam();
  EXPECT_EQ(PreferredPlatform(row.display, row.chosen, row.arguments),
            row.asked);
}

// The last two rows make the choice on the command line, once with the value as an argument of its
// own and once joined by "=".
INSTANTIATE_TEST_SUITE_P(
    Rows, PlatformChoiceTest,
    ::testing::Values(
        Row{":0", nullptr, {"korvel"}, "xcb;wayland"},
        Row{":0", "", {"korvel", "http://x/"}, "xcb;wayland"},
        Row{nullptr, nullptr, {"korvel"}, std::nullopt},
        Row{"", nullptr, {"korvel"}, std::nullopt},
        Row{":0", "wayland", {"korvel"}, std::nullopt},
        Row{":0", nullptr, {"korvel", "-platform", "wayland"}, std::nullopt},
        Row{":0", nullptr, {"korvel", "--platform=offscreen"}, std::nullopt}));

}  // namespace
}  // namespace korvel::app
