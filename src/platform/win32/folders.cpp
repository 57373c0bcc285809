// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/folders.h"

#include <windows.h>

#include <algorithm>

#include "platform/path_text.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {

// Lists folders and drives, finds the root of a path and reads or changes the current folder,
// widening paths for the system and narrowing its answers. The current folder belongs to the whole
// process, so ChangeTo also moves what relative paths mean elsewhere in the program. Current and
// Drives ask twice: the first call gives the size with the closing null, the second the length
// without it, so "C:\dl" needs 6 characters and is cut to 5.
std::string Win32Folders::Current() const {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  folder.resize(GetCurrentDirectoryW(size, folder.data()));
  return Narrow(folder);
}

Status Win32Folders::ChangeTo(const std::string& path) {
  if (SetCurrentDirectoryW(Widen(path).c_str())) return std::nullopt;
  return SystemError(Operation::kChangeFolder, PathOf(path),
                     static_cast<int>(GetLastError()));
}

std::vector<std::string> Win32Folders::Inside(const std::string& path) const {
  std::vector<std::wstring> names;
  std::wstring pattern = Widen(path);
  // "C:\dl" becomes "C:\dl\*", and "C:\" becomes "C:\*" without a doubled backslash.
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  // A folder that cannot be searched gives an empty list, the same as one with nothing to show.
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      const DWORD left_out = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
      if (name == L"." || name == L".." ||
          !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
          (found.dwFileAttributes & left_out)) {
        continue;
      }
      names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  // By name regardless of letter case, as the system compares names.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    const int order =
        CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                             static_cast<int>(b.size()), TRUE);
    // Names that differ only in case fall back to the plain comparison, so their order is fixed.
    return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a < b;
  });
  std::vector<std::string> result;
  for (const std::wstring& name : names) result.push_back(Narrow(name));
  return result;
}

std::vector<std::string> Win32Folders::Drives() const {
  std::wstring buffer(GetLogicalDriveStringsW(0, nullptr), L'\0');
  buffer.resize(GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()),
                                        buffer.data()));
  std::vector<std::string> drives;
  // The names stand one after another, each closed by a null: in "A:\", null, "C:\", null the
  // pieces start at 0 and 4, and start 8 ends the loop.
  for (std::size_t start = 0; start < buffer.size();) {
    const std::size_t end = buffer.find(L'\0', start);
    const std::wstring drive = buffer.substr(start, end - start);
    if (!drive.empty()) drives.push_back(Narrow(drive));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return drives;
}

std::string Win32Folders::RootOf(const std::string& path) const {
  // "\\server\share\": the first two parts after the two backslashes.
  if (path.starts_with("\\\\")) {
    // In "\\server\share\x" the finds give 8 and 14, so 15 characters are kept. "\\server\share"
    // has no second find and gets its backslash added.
    std::size_t end = path.find('\\', 2);
    if (end != std::string::npos) end = path.find('\\', end + 1);
    return end == std::string::npos ? path + '\\' : path.substr(0, end + 1);
  }
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2) + '\\';
  return "\\";
}

std::unique_ptr<Folders> SystemFolders() {
  return std::make_unique<Win32Folders>();
}

}  // namespace korvel::platform
