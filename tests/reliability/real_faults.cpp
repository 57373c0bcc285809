// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_faults.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "test_support.h"

namespace korvel::testing {
namespace fs = std::filesystem;

namespace {

// Makes faults with real mounts and runs programs as a user without root's rights.
// MountingUnavailable() has to come first in a test that mounts, since ScratchFileSystem mounts in
// whatever namespace the process is in and does not check. The outcome of that first call is kept
// for the life of the process. OtherUser follows one switch throughout: without root its methods
// fall back to the current user and change nothing, with root they go through nobody and nogroup.
std::string Reason(const std::string& what) {
  // errno holds only the latest failure, so this has to be called before another system call can
  // replace it.
  return what + ": " + std::strerror(errno);
}

std::optional<std::string> EnterOwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) return Reason("unshare(CLONE_NEWNS)");
  // The new namespace starts as a copy whose shared mounts still pass changes on to the old one;
  // making the whole tree private stops that.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Reason("making / private");
  }
  // A namespace of one's own does not prove that a tmpfs may be mounted in it, so one is tried and
  // taken away again.
  const TempDir probe;
  if (::mount("tmpfs", probe.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    return Reason("mounting a tmpfs");
  }
  ::umount2(probe.path().c_str(), MNT_DETACH);
  return std::nullopt;
}

// Both the mount and each remount use these options, so a remount keeps the size; 65536 gives
// "size=65536,mode=0755".
std::string TmpfsOptions(std::size_t bytes) {
  return "size=" + std::to_string(bytes) + ",mode=0755";
}

}  // namespace

std::optional<std::string> MountingUnavailable() {
  static const std::optional<std::string> reason = EnterOwnMountNamespace();
  return reason;
}

ScratchFileSystem::ScratchFileSystem(fs::path at, std::size_t bytes)
    : at_(std::move(at)), bytes_(bytes) {
  fs::create_directories(at_);
  // When this throws, the destructor does not run, so nothing is unmounted that was never mounted.
  if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, TmpfsOptions(bytes).c_str())) {
    throw std::runtime_error(Reason("mount " + at_.string()));
  }
}

// MNT_DETACH takes the mount out of the tree even while a file on it is still open.
ScratchFileSystem::~ScratchFileSystem() { ::umount2(at_.c_str(), MNT_DETACH); }

void ScratchFileSystem::SetReadOnly(bool read_only) {
  // A remount changes the flags in place and keeps the files; leaving out MS_RDONLY makes it
  // writable again.
  const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  if (::mount("tmpfs", at_.c_str(), "tmpfs", flags,
              TmpfsOptions(bytes_).c_str()) != 0) {
    throw std::runtime_error(Reason("remount " + at_.string()));
  }
}

void ScratchFileSystem::Fill() {
  const int fd = ::open((at_ / ".filler").c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error(Reason("filler"));
  const std::string block(4096, 'f');
  // A short write still counts as progress; the loop ends when not one more byte fits.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

void ScratchFileSystem::Unfill() { fs::remove(at_ / ".filler"); }

std::optional<std::string> OtherUser::Unavailable() {
  if (::geteuid() != 0) return std::nullopt;
  if (!::getpwnam("nobody") || !::getgrnam("nogroup")) {
    return "no user nobody or group nogroup";
  }
  static const ProcessResult tried =
      RunProcess(Command({"true"}), fs::temp_directory_path());
  if (tried.exit_code != 0) return "setpriv cannot drop root: " + tried.output;
  return std::nullopt;
}

uid_t OtherUser::uid() {
  if (::geteuid() != 0) return ::geteuid();
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_uid : 65534;
}

gid_t OtherUser::gid() {
  if (::geteuid() != 0) return ::getegid();
  const group* nogroup = ::getgrnam("nogroup");
  return nogroup ? nogroup->gr_gid : 65534;
}

std::vector<std::string> OtherUser::Command(std::vector<std::string> argv) {
  if (::geteuid() != 0) return argv;
  // --clear-groups drops root's supplementary groups, which could still open files, and "--" keeps
  // setpriv from reading options of argv as its own.
  std::vector<std::string> command = {
      "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

void OtherUser::Own(const fs::path& path) {
  if (::geteuid() != 0) return;
  // lchown changes a symbolic link itself and not the file it points to.
  if (::lchown(path.c_str(), uid(), gid()) != 0) {
    throw std::runtime_error(Reason("chown " + path.string()));
  }
}

}  // namespace korvel::testing
