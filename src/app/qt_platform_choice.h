// SPDX-License-Identifier: GPL-3.0-or-later
// Which Qt platform the program asks for before Qt starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::app {

// On a Wayland session the compositor places windows and Qt can neither
// report nor set a window's position, so the stored position would be lost:
// when an X display is there (XWayland included) and the user chose no
// platform (QT_QPA_PLATFORM or -platform), X11 is asked for, with Wayland
// behind it should the X display refuse.
std::optional<std::string> PreferredPlatform(
    const char* display, const char* chosen_platform,
    const std::vector<std::string_view>& arguments);

}  // namespace korvel::app
