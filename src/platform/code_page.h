// SPDX-License-Identifier: GPL-3.0-or-later
// What the system's 8-bit text can hold: the code page in which Korvel's
// texts reach wget's command line and Korvel's files. On Windows that is
// the ANSI code page (1251 on a Russian system), which lacks most of
// Unicode; on POSIX it is UTF-8, which lacks nothing.
#pragma once

#include <memory>

namespace korvel::platform {

class CodePage {
 public:
  virtual ~CodePage() = default;
  // Whether the character (a Unicode code point) has its own bytes in the
  // code page, which read back as that very character: never a look-alike
  // that a best-fit table would put in its place.
  virtual bool Holds(char32_t character) const = 0;
};

// UTF-8, which holds every character.
class Utf8CodePage final : public CodePage {
 public:
  bool Holds(char32_t) const override { return true; }
};
inline const Utf8CodePage kUtf8CodePage;

// The running system's.
std::unique_ptr<CodePage> SystemCodePage();

}  // namespace korvel::platform
