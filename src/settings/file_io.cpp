/*
 * Reads a file whole into memory and replaces one whole on disk through POSIX calls. Both
 * functions hand errno back as a status, and an interrupted read or write is repeated. The reader
 * fills the caller's string only after everything succeeded, so a failure leaves it untouched.
 */
#include "settings/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvel::settings {

platform::Status ReadWholeFile(const std::filesystem::path& path,
                               std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return platform::IoError(errno);
  std::string read;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, because close may overwrite errno.
      const int error_number = errno;
      ::close(fd);
      return platform::IoError(error_number);
    }
    if (got == 0) break;
    read.append(buffer, static_cast<std::size_t>(got));
  }
  if (::close(fd) != 0) return platform::IoError(errno);
  *bytes = std::move(read);
  return std::nullopt;
}

platform::Status ReplaceFile(const std::filesystem::path& path,
                             std::string_view bytes) {
  // mkostemp replaces the six X's in place, so temp then holds the real name. Staying in the same
  // folder keeps the rename within one file system.
  std::string temp = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return platform::IoError(errno);
  struct stat old {};
  // mkostemp creates the file readable by its owner alone; a new file gets 0644 instead.
  const mode_t mode =
      ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644;
  int error_number = 0;
  if (::fchmod(fd, mode) != 0) error_number = errno;
  std::size_t done = 0;
  while (error_number == 0 && done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0)
      error_number = errno;
    else
      done += static_cast<std::size_t>(put);
  }
  // Flushed before the rename, so the old file is not replaced by data still unwritten.
  if (error_number == 0 && ::fsync(fd) != 0) error_number = errno;
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  if (error_number == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    error_number = errno;
  }
  if (error_number != 0) {
    ::unlink(temp.c_str());
    return platform::IoError(error_number);
  }
  return std::nullopt;
}

}  // namespace korvel::settings
