// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvel::platform {
namespace {

// Mount tables write blanks, tabs and backslashes in paths as octal escapes.
std::string DecodeMountPath(std::string_view field) {
  std::string path;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three more characters must follow the backslash. In `/mnt/a\040b` the digits 040 are octal
    // for 32, a blank, and i skips past them, which gives `/mnt/a b`.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
      path += static_cast<char>(
          std::stoi(std::string(field.substr(i + 1, 3)), nullptr, 8));
      i += 3;
    } else {
      path += field[i];
    }
  }
  return path;
}

// The base folders themselves do not count: "/mnt" lacks the closing slash, and the size test
// turns away a bare "/mnt/".
bool IsUserMount(const std::string& path) {
  for (std::string_view base : {"/media/", "/mnt/", "/run/media/"}) {
    if (path.starts_with(base) && path.size() > base.size()) return true;
  }
  return false;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lowered(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string PosixFolders::Current() const {
  std::string buffer(4096, '\0');
  // ERANGE means that the path did not fit, so the buffer doubles, from 4096 to 8192 and on. Any
  // other failure, such as a current folder that was deleted, gives "/".
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

Status PosixFolders::ChangeTo(const std::string& path) {
  if (chdir(path.c_str()) == 0) return std::nullopt;
  return SystemError(Operation::kChangeFolder, path, errno);
}

std::vector<std::string> PosixFolders::Inside(const std::string& path) const {
  std::vector<std::string> names;
  DIR* folder = opendir(path.c_str());
  // A folder that cannot be opened looks the same to the caller as one with nothing inside.
  if (!folder) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    // This drops "." and ".." together with the hidden folders.
    if (name.starts_with('.')) continue;
    struct stat info;
    const std::string full = (path.ends_with('/') ? path : path + "/") + name;
    // stat follows links, so a link to a folder is listed and a broken link is not.
    if (stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      names.push_back(name);
    }
  }
  closedir(folder);
  // Names that differ only in case fall back to byte order, "Docs" before "docs", so the result
  // does not depend on the order readdir gives.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    const std::string la = Lowered(a), lb = Lowered(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

std::vector<std::string> DrivesInMountTable(std::string_view table) {
  std::vector<std::string> drives = {"/"};
  std::istringstream lines{std::string(table)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mount_point;
    if (!(fields >> device >> mount_point)) continue;
    const std::string path = DecodeMountPath(mount_point);
    // A mount point that the table lists twice is offered once.
    if (IsUserMount(path) &&
        std::find(drives.begin(), drives.end(), path) == drives.end()) {
      drives.push_back(path);
    }
  }
  return drives;
}

std::vector<std::string> PosixFolders::Drives() const {
  std::ifstream table("/proc/self/mounts");
  const std::string text{std::istreambuf_iterator<char>(table), {}};
  return DrivesInMountTable(text);
}

std::string PosixFolders::RootOf(const std::string&) const { return "/"; }

std::unique_ptr<Folders> SystemFolders() {
  return std::make_unique<PosixFolders>();
}

}  // namespace korvel::platform
