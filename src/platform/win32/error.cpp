// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of Windows: Win32's error codes and their kinds.
#include <windows.h>

#include "platform/error.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {

ErrorKind KindOfNativeCode(int native_code) {
  switch (native_code) {
    case ERROR_FILE_NOT_FOUND:
      return ErrorKind::kMissing;
    // A folder of the path that is not there has always read "Invalid
    // filename" (code 3); reading a file takes it as no file (see Files).
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return ErrorKind::kBadName;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorKind::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return ErrorKind::kDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return ErrorKind::kDiskFull;
    case ERROR_FILE_TOO_LARGE:
      return ErrorKind::kTooLarge;
    default:
      return ErrorKind::kOther;
  }
}

int NoSuchFileCode() { return ERROR_FILE_NOT_FOUND; }

std::string NativeErrorText(int native_code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(native_code), 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "Error " + std::to_string(native_code);
  std::wstring message(text, length);
  LocalFree(text);
  // The system ends its messages with a full stop and a line break; the
  // reason stands in brackets inside a sentence.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' ||
          message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return Narrow(message);
}

}  // namespace korvel::platform
