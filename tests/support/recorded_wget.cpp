// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorded_wget.h"

#include <chrono>

#include "platform/win32/wide_text.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;

// The file's lines ended by CR LF, in runs ended by a line "--".
std::vector<std::vector<std::string>> Runs(const fs::path& file) {
  std::error_code ignored;
  // wget.exe creates the file on its first run, so a missing file means no runs yet.
  if (!fs::exists(file, ignored)) return {};
  const std::string text = ReadFile(file);
  std::vector<std::vector<std::string>> runs(1);
  for (std::size_t start = 0, end;
       (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = text.substr(start, end - start);
    if (line == "--") {
      runs.emplace_back();
    } else {
      runs.back().push_back(std::move(line));
    }
  }
  // The last run is the one still open after the final "--", empty or half written, and is
  // dropped. Lines "a", "--", "b" give one run, {"a"}.
  runs.pop_back();
  return runs;
}

}  // namespace

// Polls until the file holds more runs than were handed out. Nothing comes back on a timeout or a
// malformed record, and seen_ then stays, so the next call looks at the same run again.
std::optional<WgetRun> RecordedWgetRuns::Next() {
  std::vector<std::vector<std::string>> runs;
  const bool ran = WaitUntil(
      [&] {
        runs = Runs(folder_ / "wget-runs.txt");
        return runs.size() > seen_;
      },
      std::chrono::seconds(30));
  if (!ran) return std::nullopt;
  // wget.exe records its arguments first.
  const auto arguments = Runs(folder_ / "wget-argv.txt");
  const std::vector<std::string>& run = runs[seen_];
  if (run.size() != 3 || arguments.size() <= seen_) return std::nullopt;
  // seen_ moves on in the last initializer, once the other fields are read.
  return WgetRun{platform::Widen(run[0]), run[1], std::stoi(run[2]),
                 arguments[seen_++]};
}

bool RecordedWgetRuns::Any() const {
  std::error_code ignored;
  return fs::exists(folder_ / "wget-runs.txt", ignored);
}

}  // namespace korvel::testing
