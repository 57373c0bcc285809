// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/password_handover.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/error.h"
#include "platform/posix/descriptor.h"

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

// Writes a text to a new, randomly named file in a folder that only the user can enter, and
// deletes such files again. NewFile only picks a path; Write makes the folder and the file, and
// Remove deletes it. RemoveStale clears files older than kStaleAge that were left behind, knowing
// them by the prefix that RandomName gives, so both must use the same one.
constexpr std::string_view kFilePrefix = "wget-";

// 128 random bits as hexadecimal digits.
std::string RandomName() {
  std::array<unsigned char, 16> bytes{};
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t got =
        ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    // An interrupted call adds nothing and is repeated; a short one is continued where it stopped.
    if (got > 0) done += static_cast<std::size_t>(got);
  }
  std::string name(kFilePrefix);
  for (const unsigned char byte : bytes) {
    // The high half of the byte comes first: 0xa7 becomes "a7". Sixteen bytes give 32 digits after
    // the prefix.
    name += "0123456789abcdef"[byte >> 4];
    name += "0123456789abcdef"[byte & 15];
  }
  return name;
}

// The hand-over folder, open, once it is sure to be the user's alone: a
// folder, not a link, owned by the user, entered by no one else (a mode
// that lets others in is narrowed). Made when missing and asked to.
// -1 and errno otherwise.
int OpenOwnFolder(const fs::path& folder, bool make) {
  if (make) {
    fs::path partial;
    for (const fs::path& part : folder) {
      partial /= part;
      // Folders that already exist, "/" among them, report EEXIST and are passed over; new ones
      // are the owner's only.
      if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
  }
  const int fd =
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  int error = 0;
  // The checks ask about the open descriptor, so they hold for this folder even if its name is
  // given to another meanwhile. A mode of 0755 leaves 055 under the mask and is narrowed to 0700.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (info.st_uid != ::geteuid()) {
    error = EACCES;
  } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    error = errno;
  }
  if (!error) return fd;
  ::close(fd);
  // Set after the close, which may change errno itself.
  errno = error;
  return -1;
}

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

PasswordHandOver::PasswordHandOver(fs::path folder)
    : folder_(std::move(folder)) {}

PasswordHandOver PasswordHandOver::ForUser(
    const EnvironmentLookup& environment) {
  return PasswordHandOver(HandOverFolder(environment));
}

fs::path PasswordHandOver::NewFile() const { return folder_ / RandomName(); }

Status PasswordHandOver::Write(const fs::path& file,
                               std::string_view text) const {
  const Descriptor folder(OpenOwnFolder(file.parent_path(), true));
  if (folder.get() < 0) return SystemError(Operation::kCreate, file, errno);
  const std::string name = file.filename().string();
  // Opened relative to the checked folder rather than by its full path. O_EXCL makes the call fail
  // when the name is already there, even as a link.
  const int fd =
      ::openat(folder.get(), name.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError(Operation::kCreate, file, errno);
  int error = WriteAll(fd, text);
  // A failed close counts as a failed write, but does not hide an earlier error. Either way the
  // incomplete file is unlinked.
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) return std::nullopt;
  ::unlinkat(folder.get(), name.c_str(), 0);
  return SystemError(Operation::kCreate, file, error);
}

void PasswordHandOver::Remove(const fs::path& file) const {
  ::unlink(file.c_str());
}

void PasswordHandOver::RemoveStale() const {
  // A missing folder is not made just to be swept.
  const Descriptor folder(OpenOwnFolder(folder_, false));
  if (folder.get() < 0) return;
  const auto oldest = fs::file_time_type::clock::now() - kStaleAge;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->path().filename().string().starts_with(kFilePrefix)) continue;
    std::error_code ignored;
    // symlink_status does not follow links, so a link with the prefix is left alone.
    if (it->symlink_status(ignored).type() == fs::file_type::regular &&
        it->last_write_time(ignored) < oldest) {
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace korvel::platform
