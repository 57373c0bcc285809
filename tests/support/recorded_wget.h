// SPDX-License-Identifier: GPL-3.0-or-later
// What the recording wget.exe (recording_wget.cpp) wrote of its runs.
// Windows only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel::testing {

// One start of the recording wget.exe.
struct WgetRun {
  std::wstring command_line;
  std::string folder;  // its working folder, UTF-8
  int show = -1;
  // Its arguments as its ANSI main received them: bytes of the code page.
  std::vector<std::string> ansi_arguments;
};

// The runs of the wget.exe in a folder, one after another.
class RecordedWgetRuns {
 public:
  explicit RecordedWgetRuns(std::filesystem::path folder)
      : folder_(std::move(folder)) {}

  // Waits for the next run, 30 seconds at most.
  std::optional<WgetRun> Next();
  // Whether it ever ran.
  bool Any() const;

 private:
  std::filesystem::path folder_;
  std::size_t seen_ = 0;
};

}  // namespace korvel::testing
