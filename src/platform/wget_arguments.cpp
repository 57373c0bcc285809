// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wget_arguments.h"

#include "platform/quoting.h"

namespace korvel::platform {
namespace {

std::string Rendered(const WgetArgument& argument, Passwords passwords) {
  std::string quoted = QuoteArgument(argument.text);
  if (passwords == Passwords::kPlain || !argument.password) return quoted;
  return QuoteArgument(argument.password->masked, quoted == argument.text
                                                      ? Quotes::kWhenNeeded
                                                      : Quotes::kAlways);
}

}  // namespace

std::string ParameterText(const WgetArguments& arguments, Passwords passwords) {
  std::string text;
  for (const WgetArgument& argument : arguments) {
    if (&argument != &arguments.front()) text += ' ';
    text += Rendered(argument, passwords);
  }
  return text;
}

}  // namespace korvel::platform
