// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace korvel::bench {

// The program's argument at the index (0 is the program), split by the
// system's rules; empty when there is none.
inline std::wstring ProgramArgument(int index) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring argument = arguments && index < count ? arguments[index] : L"";
  LocalFree(arguments);
  return argument;
}

}  // namespace korvel::bench
