// SPDX-License-Identifier: GPL-3.0-or-later
// Functions of system libraries that most runs never call, loaded on first
// use instead of imported: each library costs every start-up what loading
// it costs (megabytes of memory, milliseconds), used or not. And the rule
// by which every library the program loads comes from the system's folder.
// Windows only.
#pragma once

#include <windows.h>

namespace korvel::platform {

// The function `name` of the library `file` (say "comdlg32.dll"), loaded
// from the system's own folder only, never from the program's or the
// current one; null when either is missing, with GetLastError() telling
// why. The library stays loaded. `Function` is the function's pointer
// type, as decltype(&GetOpenFileNameW).
template <typename Function>
Function SystemFunction(const wchar_t* file, const char* name) {
  const HMODULE library =
      LoadLibraryExW(file, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library) return nullptr;
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// From now on a library loaded by its name comes from the system's own
// folder only: never from the current folder, where downloads land, nor
// from the program's, where a download may land as well. Called first
// thing, before anything else loads. Windows 7 has the call only with the
// update that brought LOAD_LIBRARY_SEARCH_SYSTEM32, so it is looked up;
// without it the current folder at least leaves the search.
inline void LoadLibrariesFromTheSystemFolderOnly() {
  SetDllDirectoryW(L"");
  using SetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  const auto set_default = reinterpret_cast<SetDefaultDllDirectories>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"),
                                             "SetDefaultDllDirectories")));
  if (set_default) set_default(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace korvel::platform
