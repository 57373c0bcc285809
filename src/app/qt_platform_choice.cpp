// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_platform_choice.h"

#include <algorithm>

namespace korvel::app {

// Returns a platform list only when an X display is named and neither the environment value nor an
// argument picks a platform; null and empty strings count as unset.
std::optional<std::string> PreferredPlatform(
    const char* display, const char* chosen_platform,
    const std::vector<std::string_view>& arguments) {
  if (!display || !*display) return std::nullopt;
  if (chosen_platform && *chosen_platform) return std::nullopt;
  const bool chosen_on_command_line =
      std::any_of(arguments.begin(), arguments.end(), [](std::string_view a) {
        // The bare forms cover a value given as the next argument, as in "-platform xcb".
        return a == "-platform" || a == "--platform" ||
               a.starts_with("-platform=") || a.starts_with("--platform=");
      });
  if (chosen_on_command_line) return std::nullopt;
  return "xcb;wayland";
}

}  // namespace korvel::app
