// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wget_arguments.h"

#include "platform/quoting.h"

namespace korvel::platform {
namespace {

// Answers questions about wget's argument list and renders it as one line of text. The lookups
// stop at the first argument that matches. ParameterText passes each argument through Rendered,
// which picks the plain or the masked form and quotes the masked one wherever the plain one needed
// it.
std::string Rendered(const WgetArgument& argument, Passwords passwords) {
  std::string quoted = QuoteArgument(argument.text);
  if (passwords == Passwords::kPlain || !argument.password) return quoted;
  return QuoteArgument(argument.password->masked, quoted == argument.text
                                                      ? Quotes::kWhenNeeded
                                                      : Quotes::kAlways);
}

}  // namespace

const WgetPassword* UrlLoginPassword(const WgetArguments& arguments) {
  for (const WgetArgument& argument : arguments) {
    if (argument.password && argument.password->url_without_password) {
      // Points into the caller's list, so it holds only while that list lives unchanged.
      return &*argument.password;
    }
  }
  return nullptr;
}

bool UrlGivesHttpPassword(const WgetArguments& arguments) {
  const WgetPassword* url_login = UrlLoginPassword(arguments);
  return url_login && url_login->command == PasswordCommand::kHttpPassword;
}

std::string MaskedUrl(const WgetArguments& arguments) {
  for (const WgetArgument& argument : arguments) {
    if (argument.role != ArgumentRole::kUrl) continue;
    return argument.password ? argument.password->masked : argument.text;
  }
  return {};
}

std::string ParameterText(const WgetArguments& arguments, Passwords passwords) {
  std::string text;
  for (const WgetArgument& argument : arguments) {
    // Compares addresses, not values, so that a later argument equal to the first still gets its
    // blank.
    if (&argument != &arguments.front()) text += ' ';
    text += Rendered(argument, passwords);
  }
  return text;
}

}  // namespace korvel::platform
