// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/file_error.h"
#include "platform/posix/descriptor.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

// 0 for a regular file, else the error for what is there instead.
int NotARegularFile(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
}

// Writes all bytes; returns 0 or errno.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The file that a write to the path changes: the target of a symbolic link.
fs::path WriteTarget(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target;
}

// How the temporary names of a target begin; the writer's process id and a
// counter follow.
std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp";
}

// A fresh name beside the target, so that the rename stays in one folder.
fs::path TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> counter = 0;
  return target.parent_path() /
         (TemporaryPrefix(target) + std::to_string(::getpid()) + "." +
          std::to_string(++counter));
}

// A writer killed before its rename leaves its temporary file behind; the
// next write removes those of writers that no longer run, so that at most
// the files of writes in flight are ever there.
void RemoveLeftovers(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const fs::path folder =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    pid_t writer = 0;
    const auto [after, parsed] =
        std::from_chars(rest.data(), rest.data() + rest.size(), writer);
    if (parsed != std::errc() || writer <= 0 ||
        after == rest.data() + rest.size() || *after != '.') {
      continue;
    }
    if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink(it->path().c_str());
    }
  }
}

// Gives the written file the old file's mode, and its owner where the
// writer may: a file that others may read is widened only once it holds
// what they may read.
int TakeOver(int fd, const struct stat& old) {
  [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

void SyncFolder(const fs::path& folder) {
  Descriptor fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

Result<std::string> Files::Read(const fs::path& path, std::size_t limit) const {
  const auto fail = [&](int code) {
    return Result<std::string>(FileError(Operation::kOpen, path, code));
  };
  if (const int fault = Fault(FileStep::kOpen, path)) return fail(fault);
  // Looked at before it is opened: opening a FIFO waits for a writer, and
  // opening a device may act on it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(errno);
  if (const int error = NotARegularFile(info)) return fail(error);
  const Descriptor fd(
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return fail(errno);
  // Something else may have taken its place in the meantime.
  if (::fstat(fd.get(), &info) != 0) return fail(errno);
  if (const int error = NotARegularFile(info)) return fail(error);
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return fail(EFBIG);

  std::string bytes;
  // One byte more than the size, so that the end shows in the first read;
  // a file that grows meanwhile is read up to one byte over the limit.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  while (true) {
    if (used == bytes.size()) {
      if (used > limit) return fail(EFBIG);
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    if (const int fault = Fault(FileStep::kRead, path)) return fail(fault);
    const ssize_t n =
        ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

namespace {

// Makes every missing folder of the path, each for its owner only.
int MakeFolders(const fs::path& folder,
                const std::function<int(const fs::path&)>& fault) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (const int error = fault(partial)) return error;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return errno;
    struct stat info {};
    if (::stat(partial.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  }
  return 0;
}

// WriteWhole's steps, writing `target` for `path`; errors are of the
// operation given.
Status Replace(const fs::path& target, const fs::path& path,
               std::string_view bytes, MissingFolders folders,
               Operation operation, const FileFault& injected) {
  const auto fail = [&](int code) -> Status {
    return FileError(operation, path, code);
  };
  if (folders == MissingFolders::kCreate && target.has_parent_path()) {
    const int error = MakeFolders(target.parent_path(), [&](const fs::path& p) {
      return injected(FileStep::kMakeFolder, p);
    });
    if (error) return fail(error);
  }
  struct stat old {};
  const bool has_old = ::stat(target.c_str(), &old) == 0;
  // The rename would replace a FIFO or a device (a link to /dev/null, say)
  // with a file.
  if (has_old) {
    if (const int error = NotARegularFile(old)) return fail(error);
  }
  // The rename would replace a file that its owner made read-only.
  if (has_old && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(errno);
  }
  RemoveLeftovers(target);

  if (const int fault = injected(FileStep::kOpen, path)) return fail(fault);
  fs::path temporary;
  int raw_fd = -1;
  do {
    temporary = TemporaryName(target);
    // The owner's alone while it is written; a new file stays so.
    raw_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0600);
  } while (raw_fd < 0 && errno == EEXIST);
  if (raw_fd < 0) return fail(errno);
  Descriptor fd(raw_fd);

  const auto abandon = [&](int code) {
    ::unlink(temporary.c_str());
    return fail(code);
  };
  int error = injected(FileStep::kWrite, path);
  if (!error) error = WriteAll(fd.get(), bytes);
  if (!error && has_old) error = TakeOver(fd.get(), old);
  if (!error) error = injected(FileStep::kSync, path);
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (!error) error = injected(FileStep::kClose, path);
  const int close_error = fd.Close();
  if (!error) error = close_error;
  if (!error) error = injected(FileStep::kRename, path);
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error) return abandon(error);
  SyncFolder(target.parent_path());
  return std::nullopt;
}

}  // namespace

Status Files::WriteWhole(const fs::path& path, std::string_view bytes,
                         MissingFolders folders) const {
  return Replace(WriteTarget(path), path, bytes, folders, Operation::kCreate,
                 StepFault());
}

Status Files::Rewrite(const fs::path& path, std::string_view bytes) const {
  // The folder may be another user's (the current folder is wherever the
  // folder chooser went), who may have put anything under the name: it is
  // looked at, never followed. The rename that ends the write replaces
  // whatever the name then stands for, and writes through nothing.
  if (path.empty()) return SystemError(Operation::kRewrite, path, ENOENT);
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    const int error =
        S_ISLNK(info.st_mode) ? kNotARegularFile : NotARegularFile(info);
    if (error) return FileError(Operation::kRewrite, path, error);
    if (info.st_uid != ::geteuid()) {
      return Error{ErrorKind::kNotOwned, 0, path, Operation::kRewrite};
    }
  }
  return Replace(path, path, bytes, MissingFolders::kFail, Operation::kRewrite,
                 StepFault());
}

}  // namespace korvel::platform
