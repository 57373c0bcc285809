// SPDX-License-Identifier: GPL-3.0-or-later
// Where the help menu and the about box send the user.
#pragma once

#include <string_view>

namespace korvel::ui {

inline constexpr std::string_view kHomePage = "https://korvel.example.org/";
inline constexpr std::string_view kWgetPage = "https://wget.example.org/";
inline constexpr std::string_view kRussianDocs =
    "https://korvel.example.org/docs/wget/";
inline constexpr std::string_view kAuthorMail =
    "mailto:authors@korvel.example.org";
inline constexpr std::string_view kAuthorSite = "https://korvel.example.org/";
inline constexpr std::string_view kSecondSite = "https://www.example.org/";

}  // namespace korvel::ui
