// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files on Windows, in the ANSI code page (win32_text_files.h).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/win32/text_files.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

// Reads and writes whole files with the Win32 calls. Read checks what the path names, then reads
// to the end under a byte limit. WriteWhole fills a temporary file beside the target and renames
// it over the target, while Rewrite empties the target and writes into it directly. The helpers
// report int codes, 0 for success, which the public methods turn into an Error; a code other than
// 0 from Fault ends the operation as a system error would. GetLastError has to be read before
// another call can overwrite it.
int LastError() { return static_cast<int>(GetLastError()); }

// Owns a handle from CreateFileW, which fails with INVALID_HANDLE_VALUE. A null handle, as
// OpenProcess returns on failure, would count as valid here.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now, so that the caller learns of a failure; 0 or the code.
  int Close() {
    const HANDLE handle = handle_;
    // Given up before the close, so that the destructor does not close it a second time, even when
    // CloseHandle fails.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? 0 : LastError();
  }

 private:
  HANDLE handle_;
};

int WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile counts in a DWORD, so a long text goes in pieces of at most 1 GiB; 2.5 GiB takes
    // three calls when each writes its whole chunk.
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      return LastError();
    }
    bytes.remove_prefix(written);
  }
  return 0;
}

// How the temporary names of a target begin; the writer's process id and a
// counter follow.
std::wstring TemporaryPrefix(const fs::path& target) {
  return L"." + target.filename().wstring() + L".tmp";
}

// The name lies in the target's own folder, so that the later rename stays within it. For
// C:\d\a.txt, process 1234 and the first call it is C:\d\.a.txt.tmp1234.1. The atomic counter
// keeps the names of several threads apart.
fs::path TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> counter = 0;
  return target.parent_path() /
         (TemporaryPrefix(target) + std::to_wstring(GetCurrentProcessId()) +
          L"." + std::to_wstring(++counter));
}

bool IsRunning(DWORD process_id) {
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  // OpenProcess fails with this code when no process has the id. Another failure, such as denied
  // access, counts as running, so that the file is kept.
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running =
      GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

// A writer ended before its rename leaves its temporary file behind; the
// next write removes those of writers that no longer run.
void RemoveLeftovers(const fs::path& target) {
  const std::wstring prefix = TemporaryPrefix(target);
  const fs::path folder =
      target.has_parent_path() ? target.parent_path() : fs::path(L".");
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileW((folder / (prefix + L"*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring rest =
        std::wstring(found.cFileName).substr(prefix.size());
    // Of "1234.1" the dot at index 4 ends the writer's id, 1234. A rest without a dot, or
    // beginning with one, is not such a name and is left alone.
    const std::size_t dot = rest.find(L'.');
    if (dot == 0 || dot == std::wstring::npos) continue;
    DWORD writer = 0;
    try {
      writer = static_cast<DWORD>(std::stoul(rest.substr(0, dot)));
    } catch (const std::exception&) {
      continue;
    }
    // This process's own files stay as well, since another thread may be writing the same target.
    if (writer != GetCurrentProcessId() && !IsRunning(writer)) {
      DeleteFileW((folder / found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Makes every missing folder of the path.
int MakeFolders(const fs::path& folder,
                const std::function<int(const fs::path&)>& fault) {
  fs::path partial;
  // C:\a\b grows as "C:", "C:\", "C:\a", "C:\a\b"; the first two have no relative part and are
  // skipped.
  for (const fs::path& part : folder) {
    partial /= part;
    if (!partial.has_relative_path()) continue;  // "C:\" is there
    if (const int error = fault(partial)) return error;
    if (CreateDirectoryW(partial.c_str(), nullptr)) continue;
    const int error = LastError();
    // Creating first and asking afterwards also copes with a folder that another process makes
    // meanwhile. A file of that name ends in ERROR_DIRECTORY.
    if (error != ERROR_ALREADY_EXISTS) return error;
    const DWORD attributes = GetFileAttributesW(partial.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
  }
  return 0;
}

}  // namespace

Result<std::string> Files::Read(const fs::path& path, std::size_t limit) const {
  const auto fail = [&](int code) {
    return Result<std::string>(FileError(Operation::kOpen, path, code));
  };
  if (const int fault = Fault(FileStep::kOpen, path)) return fail(fault);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = LastError();
    // A missing folder on the way means no file as much as a missing file.
    if (error == ERROR_PATH_NOT_FOUND) {
      return Result<std::string>(
          Error{ErrorKind::kMissing, error, path, Operation::kOpen});
    }
    return fail(error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Result<std::string>(Error{ErrorKind::kIsAFolder, ERROR_ACCESS_DENIED,
                                     path, Operation::kOpen});
  }
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return fail(LastError());
  // A device or a pipe by a file's name ("CON", "\\.\pipe\...").
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return fail(kNotARegularFile);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return fail(LastError());
  if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    return fail(ERROR_FILE_TOO_LARGE);
  }

  // One byte more than the size, so that a file of unchanged length leaves room for the read that
  // returns 0 and ends the loop.
  std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
  std::size_t used = 0;
  while (true) {
    // A full buffer means that the file grew after its size was asked, which the shared write
    // access permits. With limit 10 and size 4 the buffer goes from 5 to 10 to 11 bytes, and once
    // 11 are read the file is over the limit.
    if (used == bytes.size()) {
      if (used > limit) return fail(ERROR_FILE_TOO_LARGE);
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    if (const int fault = Fault(FileStep::kRead, path)) return fail(fault);
    DWORD n = 0;
    if (!ReadFile(file.get(), bytes.data() + used,
                  static_cast<DWORD>(bytes.size() - used), &n, nullptr)) {
      return fail(LastError());
    }
    if (n == 0) break;
    used += n;
  }
  bytes.resize(used);
  return TextOfFile(bytes);
}

Status Files::WriteWhole(const fs::path& path, std::string_view text,
                         MissingFolders folders) const {
  const auto fail = [&](int code) -> Status {
    return FileError(Operation::kCreate, path, code);
  };
  if (folders == MissingFolders::kCreate && path.has_parent_path()) {
    const int error = MakeFolders(path.parent_path(), [&](const fs::path& p) {
      return Fault(FileStep::kMakeFolder, p);
    });
    if (error) return fail(error);
  }
  const DWORD old = GetFileAttributesW(path.c_str());
  const bool has_old = old != INVALID_FILE_ATTRIBUTES;
  if (has_old && (old & FILE_ATTRIBUTE_DIRECTORY)) {
    return Error{ErrorKind::kIsAFolder, ERROR_ACCESS_DENIED, path,
                 Operation::kCreate};
  }
  // The replace would take the place of a file its owner made read-only.
  if (has_old && (old & FILE_ATTRIBUTE_READONLY)) {
    return fail(ERROR_ACCESS_DENIED);
  }
  RemoveLeftovers(path);

  if (const int fault = Fault(FileStep::kOpen, path)) return fail(fault);
  fs::path temporary;
  HANDLE raw = INVALID_HANDLE_VALUE;
  // CREATE_NEW refuses a name that exists, perhaps left by an earlier process with the same id;
  // each round takes the next counter.
  do {
    temporary = TemporaryName(path);
    raw = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  } while (raw == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
  if (raw == INVALID_HANDLE_VALUE) return fail(LastError());
  Handle file(raw);

  // From here the first error is kept and the later steps are skipped, except the close: opened
  // without sharing, the file could be neither renamed nor deleted by name while this handle is
  // open. The flush precedes the rename so that the content is on disk before it takes the
  // target's name.
  int error = Fault(FileStep::kWrite, path);
  if (!error) error = WriteAll(file.get(), FileOfText(text));
  if (!error) error = Fault(FileStep::kSync, path);
  if (!error && !FlushFileBuffers(file.get())) error = LastError();
  if (!error) error = Fault(FileStep::kClose, path);
  const int close_error = file.Close();
  if (!error) error = close_error;
  if (!error) error = Fault(FileStep::kRename, path);
  if (!error && has_old) {
    // The new content takes over the old file's attributes (hidden, say);
    // a read-only one was refused above.
    SetFileAttributesW(temporary.c_str(), old & ~FILE_ATTRIBUTE_READONLY);
  }
  // One rename in the folder, written through before it returns: on any
  // failure the old file stays as it was.
  if (!error &&
      !MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = LastError();
  }
  if (error) {
    DeleteFileW(temporary.c_str());
    return fail(error);
  }
  return std::nullopt;
}

// Writes in place, with no temporary file and no flush. CREATE_ALWAYS empties an existing file on
// opening, so a failure after that does not bring the old content back.
Status Files::Rewrite(const fs::path& path, std::string_view text) const {
  const auto fail = [&](int code) -> Status {
    return SystemError(Operation::kRewrite, path, code);
  };
  if (const int fault = Fault(FileStep::kOpen, path)) return fail(fault);
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return fail(LastError());
  int error = Fault(FileStep::kWrite, path);
  if (!error) error = WriteAll(file.get(), FileOfText(text));
  if (!error) error = Fault(FileStep::kClose, path);
  const int close_error = file.Close();
  if (!error) error = close_error;
  if (error) return fail(error);
  return std::nullopt;
}

}  // namespace korvel::platform
