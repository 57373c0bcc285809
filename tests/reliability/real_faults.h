// SPDX-License-Identifier: GPL-3.0-or-later
// Faults made on the real system that hold for root too, where the test
// may lack what they need; each tells why it cannot be made here, so that
// only that case is skipped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel::testing {

// Why a file system cannot be mounted here, or no value. The first call
// moves the test process into a mount namespace of its own, so that its
// mounts show nowhere else and go with the process.
std::optional<std::string> MountingUnavailable();

// A size-limited tmpfs on a folder, unmounted when the object goes.
class ScratchFileSystem {
 public:
  ScratchFileSystem(std::filesystem::path at, std::size_t bytes);
  ~ScratchFileSystem();
  ScratchFileSystem(const ScratchFileSystem&) = delete;
  ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

  void SetReadOnly(bool read_only);
  // Takes up every free byte with a file, or frees them again.
  void Fill();
  void Unfill();

 private:
  std::filesystem::path at_;
  std::size_t bytes_;
};

// The user a program runs as so that file permissions hold for it: nobody
// (through setpriv) when the test runs as root, else the test's own user.
class OtherUser {
 public:
  // Why programs cannot run as that user here, or no value.
  static std::optional<std::string> Unavailable();
  static uid_t uid();
  static gid_t gid();
  // The command line that runs `argv` as that user.
  static std::vector<std::string> Command(std::vector<std::string> argv);
  // Gives the user the file or folder (only a root test can).
  static void Own(const std::filesystem::path& path);
};

}  // namespace korvel::testing
