// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor that closes when it goes.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace korvel::platform {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that the caller learns of a failure (a full disk may
  // show only here); returns 0 or errno.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace korvel::platform
