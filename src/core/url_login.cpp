// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/url_login.h"

#include <array>

namespace korvel::core {
namespace {

struct Scheme {
  std::string_view prefix;
  LoginScheme login;
};
constexpr std::array<Scheme, 4> kSchemes = {{
    {"http://", LoginScheme::kHttp},
    {"https://", LoginScheme::kHttp},
    {"ftp://", LoginScheme::kFtp},
    {"ftps://", LoginScheme::kFtp},
}};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<UrlPassword> FindUrlPassword(std::string_view url) {
  for (const auto& [prefix, login] : kSchemes) {
    if (!StartsWithIgnoringCase(url, prefix)) continue;
    const std::size_t host = prefix.size();
    const std::size_t at = url.find_first_of("@/?#", host);
    if (at == std::string_view::npos || url[at] != '@') return std::nullopt;
    const std::size_t colon = url.substr(0, at).find(':', host);
    if (colon == std::string_view::npos) return std::nullopt;
    return UrlPassword{login, colon + 1, at};
  }
  return std::nullopt;
}

bool IsFtpUrl(std::string_view url) {
  for (const auto& [prefix, login] : kSchemes) {
    if (StartsWithIgnoringCase(url, prefix)) return login == LoginScheme::kFtp;
  }
  return false;
}

std::string WithoutUrlPassword(std::string_view url) {
  const auto password = FindUrlPassword(url);
  if (!password) return std::string(url);
  return std::string(url.substr(0, password->begin - 1)) +=
         url.substr(password->end);
}

std::string WithMaskedUrlPassword(std::string_view url, std::string_view mask) {
  const auto password = FindUrlPassword(url);
  if (!password) return std::string(url);
  return (std::string(url.substr(0, password->begin)) += mask) +=
         url.substr(password->end);
}

std::string DecodeUrlPassword(std::string_view written) {
  std::string decoded;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '%' && i + 2 < written.size() &&
        HexDigit(written[i + 1]) >= 0 && HexDigit(written[i + 2]) >= 0) {
      const char byte = static_cast<char>(HexDigit(written[i + 1]) * 16 +
                                          HexDigit(written[i + 2]));
      if (byte != '\0') {
        decoded += byte;
        i += 2;
        continue;
      }
    }
    decoded += written[i];
  }
  return decoded;
}

}  // namespace korvel::core
