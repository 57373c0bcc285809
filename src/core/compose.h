// SPDX-License-Identifier: GPL-3.0-or-later
// wget's arguments, composed from the option values.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/option_fields.h"
#include "core/option_values.h"
#include "platform/downloader.h"
#include "platform/wget_arguments.h"

namespace korvel::core {

// The most characters a parameter text may have.
inline constexpr std::size_t kParameterTextLimit = 512;

// What stands in the command log for each password value.
inline constexpr std::string_view kPasswordMask = "********";

// The option arguments in their fixed order, then the URL (always, also
// when it is empty), then "-P" and the folder unless the folder is the
// current folder marker; platform::ParameterText makes them the parameter
// text. The two password arguments and a URL whose login carries a
// password hold it as a platform::WgetPassword, masked as kPasswordMask
// ("http://user:********@host/"); the HTTP login's user name is marked as
// such.
//
// For Wget2 each argument means what it means to Wget 1.x, in Wget2's
// spelling (platform::kWget2Spelling); an option it does not have is left
// out (OptionsLeftOut). A URL with a login goes to it as it is, as to
// Wget 1.x.
platform::WgetArguments ComposeArguments(
    const OptionValues& options,
    platform::Downloader downloader = platform::Downloader::kWget);

// The password fields whose passwords the arguments carry (http_passw,
// proxy_passw), in that order; a URL's own password is none of them.
std::vector<Field> PasswordFieldsIn(const platform::WgetArguments& arguments);

// The options whose argument the downloader does not have.
std::span<const Field> OptionsLeftOut(platform::Downloader downloader);

// Whether the downloader cannot fetch the URL: Wget2 has no FTP.
bool LacksScheme(platform::Downloader downloader, std::string_view url);

// Where wget writes its log: "wget.log" in the current directory when the
// log goes to wget's folder or no folder is chosen, else inside the folder,
// after the separator of this system's paths.
std::string WgetLogPath(const OptionValues& options);

}  // namespace korvel::core
