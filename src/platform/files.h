// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files: reading one, and writing one so that a failure leaves the
// old content.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace korvel::platform {

// The steps of the file layer where a failure can be injected.
enum class FileStep {
  kOpen,
  kRead,
  kWrite,
  kSync,
  kClose,
  kRename,
  kMakeFolder
};

// Asked before each step: a code of the system's (errno) makes that step
// fail with it, 0 lets it run. Tests use it for faults that cannot be made
// on a real disk as root.
using FileFault =
    std::function<int(FileStep step, const std::filesystem::path& path)>;

enum class MissingFolders { kFail, kCreate };

// The most bytes Read takes from a file: far more than korvel.ini or a
// history ever holds, and few enough that a file of that size loads in a
// moment. A larger file is refused rather than read.
inline constexpr std::size_t kReadLimit = 1 << 20;

class Files {
 public:
  Files() = default;
  explicit Files(FileFault fault) : fault_(std::move(fault)) {}

  // Reads the whole file. Only a regular file is opened, so that a FIFO or
  // a device in its place never blocks or feeds the program endlessly: a
  // folder is an error of the kind kIsAFolder, anything else
  // kNotARegularFile. A file of more than `limit` bytes is refused unread,
  // kTooLarge (EFBIG). Errors are of the operation kOpen.
  Result<std::string> Read(const std::filesystem::path& path,
                           std::size_t limit = kReadLimit) const;

  // Writes the whole file through a temporary file in the same folder that
  // is flushed to disk and renamed over the old file, which keeps its
  // permissions; a symbolic link is written through. The temporary file is
  // readable by its owner alone until it is written, and gets the old
  // file's mode (or the umask's for a new file) only then, so that no one
  // else ever reads a file of the user's alone. A file that the program may
  // not write (read-only) is refused, as an in-place write would be; so is
  // anything at the path that is not a regular file. On any failure the old
  // file stays as it was; the error is of the operation kCreate. A write cut
  // short by the end of the process leaves the old file too, and its temporary
  // file is removed by the next write of the same file. With kCreate, missing
  // folders on the way are made first, each readable by its owner only.
  Status WriteWhole(const std::filesystem::path& path, std::string_view bytes,
                    MissingFolders folders = MissingFolders::kFail) const;

  // Writes a file whose name the user gives and which may be any path (the
  // command log). Errors are of the operation kRewrite. On POSIX it is
  // written as WriteWhole writes, but only over a regular file of the
  // user's own: a symbolic link, a FIFO, a device (kNotARegularFile), a
  // folder (kIsAFolder) or another user's file (kNotOwned) at the path is
  // refused, and no link is followed. On Windows the file is created or
  // emptied, then written in place.
  Status Rewrite(const std::filesystem::path& path,
                 std::string_view bytes) const;

 private:
  // Fault as a function, for the steps of a write that a system's
  // implementation keeps outside the class.
  FileFault StepFault() const {
    return [this](FileStep step, const std::filesystem::path& path) {
      return Fault(step, path);
    };
  }

  int Fault(FileStep step, const std::filesystem::path& path) const {
    return fault_ ? fault_(step, path) : 0;
  }

  FileFault fault_;
};

}  // namespace korvel::platform
