// SPDX-License-Identifier: GPL-3.0-or-later
// A program that the reliability tests run in a process of its own:
//
//   reliability_helper attempt FILE SETTINGS URLS FOLDERS LOG KEY
//     opens the shell over the files and does what writes FILE (korvel.ini,
//     urlcache.vss, dircache.vss, option.log or seal.key); prints each
//     message box shown, one per line, and exits with 0 when it went
//     through, 3 when it did not. Run as another user for faults that file
//     permissions make.
//
//   reliability_helper write-loop PATH SIZE_A SIZE_B
//     writes PATH whole, over and over, alternately SIZE_A bytes 'a' and
//     SIZE_B bytes 'b', until it is killed.
//
//   reliability_helper watch FOLDER
//     prints "watching", then tries to read every file in FOLDER, over and
//     over, until a file named "stop" appears there; then prints how many
//     times it looked ("scans N") and each file it could read, with how
//     often. Run as another user, it is the one who must read nothing.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "platform/files.h"
#include "shell_rig.h"
#include "ui/messages.h"

namespace {

int Attempt(char** argv) {
  using korvel::testing::FilePlaces;
  FilePlaces places{argv[1], argv[2], argv[3], argv[4], argv[5]};
  korvel::testing::ShellRig rig(places, korvel::testing::WrittenNamed(argv[0]));
  const bool went_through = rig.Attempt();
  for (const auto& shown : rig.TakeMessages()) std::cout << shown.text << '\n';
  return went_through ? 0 : 3;
}

int WriteLoop(char** argv) {
  const std::string contents[] = {
      std::string(std::strtoul(argv[1], nullptr, 10), 'a'),
      std::string(std::strtoul(argv[2], nullptr, 10), 'b')};
  const korvel::platform::Files files;
  for (unsigned turn = 0;; ++turn) {
    if (const auto error = files.WriteWhole(argv[0], contents[turn % 2])) {
      std::cerr << korvel::ui::ErrorText(*error) << '\n';
      return 1;
    }
  }
}

int Watch(char** argv) {
  const std::filesystem::path folder = argv[0];
  std::cout << "watching" << std::endl;
  unsigned long scans = 0;
  std::map<std::string, unsigned long> read;
  while (::access((folder / "stop").c_str(), F_OK) != 0) {
    ++scans;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return 1;
    while (const dirent* entry = ::readdir(entries)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == "stop") continue;
      const int fd = ::openat(::dirfd(entries), name.c_str(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      char byte;
      if (::read(fd, &byte, 1) >= 0) ++read[name];
      ::close(fd);
    }
    ::closedir(entries);
  }
  std::cout << "scans " << scans << '\n';
  for (const auto& [name, times] : read)
    std::cout << name << ' ' << times << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "attempt" && argc == 8) return Attempt(argv + 2);
  if (mode == "write-loop" && argc == 5) return WriteLoop(argv + 2);
  if (mode == "watch" && argc == 3) return Watch(argv + 2);
  std::cerr << "usage: reliability_helper attempt FILE SETTINGS URLS FOLDERS "
               "LOG KEY | write-loop PATH SIZE_A SIZE_B | watch FOLDER\n";
  return 2;
}
