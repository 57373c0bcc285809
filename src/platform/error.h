// SPDX-License-Identifier: GPL-3.0-or-later
// Errors that callers handle: a code and the text the user reads.
#pragma once

#include <optional>
#include <string>

namespace korvel::platform {

struct Error {
  int code = 0;  // errno, or 0 for an error of the program's own
  std::string text;

  friend bool operator==(const Error&, const Error&) = default;
};

// The outcome of an operation that returns nothing: no value means success.
using Status = std::optional<Error>;

// The text of an input/output error for an errno value: "File not found",
// "File access denied", "Too many open files", "Invalid filename",
// "Disk full", or "I/O error N".
std::string IoErrorText(int error_number);

// An input/output error for errno.
Error IoError(int error_number);

}  // namespace korvel::platform
