// SPDX-License-Identifier: GPL-3.0-or-later
// What every system's tests share; each system's own helpers are in
// posix_test_support.cpp and win32_test_support.cpp.
#include "test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace korvel::testing {
namespace fs = std::filesystem;

TempDir::~TempDir() {
  std::error_code ignored;
  // Folders a test made unreadable must become removable again.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Links are left alone, since changing permissions through one would alter its target, perhaps
    // outside this folder. The iterator enters a folder on the next increment, so the rights added
    // here let it go in.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  // The iteration doesn't visit the top folder itself. Errors go to the error code, so that
  // cleaning up doesn't throw from the destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& path) {
  // Binary, so CR LF pairs reach callers unchanged on Windows too.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Tested after the write, which also catches a file that failed to open.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

CurrentDirectory::CurrentDirectory(const fs::path& path)
    : previous_(fs::current_path()) {
  // Changes the folder of the whole process, so nested objects must end in reverse order.
  fs::current_path(path);
}

CurrentDirectory::~CurrentDirectory() { fs::current_path(previous_); }

std::string BasicAuthorization(const std::string& credentials) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  std::size_t i = 0;
  for (; i + 2 < credentials.size(); i += 3) {
    // Three bytes make four 6-bit indices; "a:b" is 0x613A62, giving 24, 19, 41, 34 and so "YTpi".
    // The casts keep bytes above 127 from being sign-extended.
    const unsigned n = (static_cast<unsigned char>(credentials[i]) << 16) |
                       (static_cast<unsigned char>(credentials[i + 1]) << 8) |
                       static_cast<unsigned char>(credentials[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) {
      encoded += kAlphabet[(n >> shift) & 63];
    }
  }
  const std::size_t rest = credentials.size() - i;
  if (rest > 0) {
    // One or two bytes remain, padded with zero bits and "=": "a" alone gives "YQ==".
    unsigned n = static_cast<unsigned char>(credentials[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(credentials[i + 1]) << 8;
    encoded += kAlphabet[(n >> 18) & 63];
    encoded += kAlphabet[(n >> 12) & 63];
    encoded += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    encoded += '=';
  }
  return "Basic " + encoded;
}

bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so it runs at least once even with a zero timeout.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Each part must end in a NUL: "a\0b\0" gives "a" and "b", while text after the last NUL is
// dropped. Two NULs in a row give an empty part.
std::vector<std::string> SplitAtNul(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = list.find('\0', start)) != std::string::npos;
       start = end + 1) {
    parts.push_back(list.substr(start, end - start));
  }
  return parts;
}

}  // namespace korvel::testing
