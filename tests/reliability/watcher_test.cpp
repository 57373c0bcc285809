// SPDX-License-Identifier: GPL-3.0-or-later
// Another user on the machine, watching the folder of a korvel.ini that
// only its owner may read, tries to read every file there while the file is
// saved over and over: not once may it read one, the side files of the
// saves included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "child_process.h"
#include "platform/files.h"
#include "real_faults.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 2000;

TEST(WatcherTest, AnotherUserReadsNoSideFileOverTwoThousandSaves) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to watch as another user";
  if (const auto why = OtherUser::Unavailable()) GTEST_SKIP() << *why;
  TempDir dir;
  // The folder lets others in, as a home folder often does; the file not.
  fs::permissions(dir.path(), fs::perms(0755));
  const fs::path settings = dir / "korvel.ini";
  WriteFile(settings, "save_options=1\r\n");
  fs::permissions(settings, fs::perms(0600));
  const fs::path output =
      dir.path().parent_path() / (dir.path().filename().string() + ".watch");
  ChildProcess watcher(
      OtherUser::Command(
          {fs::path(KORVEL_BINARY_DIR) / "tests/reliability/reliability_helper",
           "watch", dir.path().string()}),
      output.string());
  ASSERT_TRUE(WaitUntil([&] {
    return fs::exists(output) && ReadFile(output).starts_with("watching\n");
  }));

  const mode_t umask_before = ::umask(022);
  const platform::Files files;
  for (int save = 0; save < kSaves; ++save) {
    ASSERT_FALSE(files.WriteWhole(settings, "save_options=1\r\nrecurse=" +
                                                std::to_string(save) + "\r\n"));
  }
  ::umask(umask_before);
  WriteFile(dir / "stop", "");
  const auto ending = watcher.Wait(std::chrono::seconds(60));
  ASSERT_TRUE(ending && ending->exit_code == 0) << ReadFile(output);

  std::istringstream report(ReadFile(output));
  std::string watching, scans_word;
  unsigned long scans = 0;
  report >> watching >> scans_word >> scans;
  EXPECT_GT(scans, 100u) << "the watcher hardly looked";
  std::string read_by_the_watcher;
  std::getline(report >> std::ws, read_by_the_watcher, '\0');
  EXPECT_EQ(read_by_the_watcher, "");
  fs::remove(output);
}

}  // namespace
}  // namespace korvel::testing
