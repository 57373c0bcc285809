// SPDX-License-Identifier: GPL-3.0-or-later
// wget's arguments as a list, each knowing whether it holds a password, and
// the one rule that renders them as the parameter text: the line that the
// 512-character limit counts, that the command log shows with the
// passwords masked, and that the Windows shell hands to wget.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

// The command of wget's startup file that takes a password, where it is
// not given on the command line.
enum class PasswordCommand {
  kHttpPassword,   // http_password: http:// and https://
  kFtpPassword,    // ftp_password: ftp:// and ftps://
  kProxyPassword,  // proxy_password
};

// The password within an argument.
struct WgetPassword {
  PasswordCommand command;
  std::string value;   // as wget reads it (a URL's decoded)
  std::string masked;  // the argument with the password masked
  // For a URL whose login carries the password: the URL without it, which
  // keeps the user name. A password option has no such form.
  std::optional<std::string> url_without_password;

  friend bool operator==(const WgetPassword&, const WgetPassword&) = default;
};

// What an argument is, where more than its text depends on it.
enum class ArgumentRole {
  kOther,
  // The user name of the HTTP login fields, which wget pairs with every
  // HTTP password it is given.
  kHttpUser,
  kUrl,      // the address to download
  kUrlList,  // kUrlListOption and the user's URL list file
};

// The option before the file of URLs that wget reads after the URL.
inline constexpr std::string_view kUrlListOption = "-i";

struct WgetArgument {
  std::string text;  // as wget takes it
  std::optional<WgetPassword> password;
  ArgumentRole role = ArgumentRole::kOther;

  friend bool operator==(const WgetArgument&, const WgetArgument&) = default;
};

using WgetArguments = std::vector<WgetArgument>;

// The password of the login inside the URL, when it has one.
const WgetPassword* UrlLoginPassword(const WgetArguments& arguments);

// Whether the URL's login carries an HTTP password, which then wins over
// the login fields' for every host where the password is asked for at
// wget's start: wget gives a prompted password to every host, and no other
// host (one that a redirection leads to) may have the URL's password under
// another name.
bool UrlGivesHttpPassword(const WgetArguments& arguments);

// The URL as the command log shows it, its password masked; empty when
// there is none.
std::string MaskedUrl(const WgetArguments& arguments);

enum class Passwords {
  kPlain,   // as typed: the text wget is given
  kMasked,  // each password masked: the text the command log shows
};

// The arguments joined by one blank each, every one quoted as a whole when
// it needs it (QuoteArgument). Masked, an argument with a password shows
// its masked form, quoted when the plain one is, so that the two texts
// differ in the passwords alone.
std::string ParameterText(const WgetArguments& arguments,
                          Passwords passwords = Passwords::kPlain);

}  // namespace korvel::platform
