// SPDX-License-Identifier: GPL-3.0-or-later
// A login inside a URL, "scheme://user:password@host/...", found where wget
// finds it, so that its password can be kept off command lines, masked in
// the command log and left out of the URL history.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::core {

// The startup-file password that serves a URL's scheme.
enum class LoginScheme {
  kHttp,  // http:// and https://: http_password
  kFtp,   // ftp:// and ftps://: ftp_password
};

// Where a URL's password stands: between the first ":" of the login and
// the "@" that ends it, as written (percent-encoded).
struct UrlPassword {
  LoginScheme scheme;
  std::size_t begin;
  std::size_t end;
};

// The password of a URL that wget reads as one with a login, or no value.
// wget knows the scheme whatever its letter case, and the login is what
// stands before an "@" that comes ahead of any "/", "?" or "#" after the
// "//"; the user name ends at its first ":".
std::optional<UrlPassword> FindUrlPassword(std::string_view url);

// Whether the URL is one of FTP, "ftp://" or "ftps://" in any letter case.
bool IsFtpUrl(std::string_view url);

// The URL with the password and its ":" taken out: "http://user@host/...".
// A URL without one comes back as it is.
std::string WithoutUrlPassword(std::string_view url);

// The URL with the password replaced by `mask`.
std::string WithMaskedUrlPassword(std::string_view url, std::string_view mask);

// The password as wget reads it: each "%" and two hexadecimal digits become
// that byte, except "%00", which stays as written, as does a "%" without
// two hexadecimal digits.
std::string DecodeUrlPassword(std::string_view written);

}  // namespace korvel::core
