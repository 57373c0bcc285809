// SPDX-License-Identifier: GPL-3.0-or-later
// A Korvel killed at any moment, with no chance to clean up, leaves each of
// its whole-written files as it was before the write or as the write made
// it, never a part of either; and no more than the temporary file of the
// write it was killed in, which the next write removes.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "child_process.h"
#include "platform/files.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;

// Checks whole-file writes against writers that end without cleaning up. The first test kills the
// helper's write loop at random moments and looks at the file and its folder after each kill; the
// folder is carried over from round to round, so each new writer meets what the last one left. The
// second plants temporary files under chosen names and sees which of them a single write removes.
constexpr std::size_t kSizeA = 1 << 20;
// Both the letter and the length differ from the first content, so a file cut to 300000 bytes of
// 'a' still matches neither.
constexpr std::size_t kSizeB = 300000;

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // The iterator lists dot files too, so hidden temporary files are counted.
    if (entry.path().filename() != "korvel.ini") {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

TEST(SuddenEndTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  TempDir dir;
  const fs::path path = dir / "korvel.ini";
  const std::string a(kSizeA, 'a');
  const std::string b(kSizeB, 'b');
  // Gives the file a valid old content, since a kill may come before the child's first write.
  ASSERT_FALSE(platform::Files().WriteWhole(path, a));

  // Shown on failure, so that the same row of delays can be tried again.
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment_ms(0, 80);
  int killed_while_writing = 0;
  for (int round = 0; round < 40; ++round) {
    ChildProcess writer(
        {fs::path(KORVEL_BINARY_DIR) / "tests/reliability/reliability_helper",
         "write-loop", path.string(), std::to_string(kSizeA),
         std::to_string(kSizeB)});
    std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
    writer.Signal(SIGKILL);
    const auto ending = writer.Wait(std::chrono::seconds(30));
    // The write loop returns 1 when a write fails; that is an exit and not a signal, so it is told
    // apart from the kill.
    ASSERT_TRUE(ending && ending->signal == SIGKILL)
        << "the writer stopped on its own";

    const std::string content = ReadFile(path);
    ASSERT_TRUE(content == a || content == b)
        << "round " << round << " (seed " << seed << "): " << content.size()
        << " bytes, neither the old file nor the new one";
    const auto leftovers = Leftovers(dir.path());
    // One file may remain from the killed write, or from an earlier round if this writer died
    // before its first write.
    ASSERT_LE(leftovers.size(), 1u)
        << "round " << round << ": temporary files pile up";
    killed_while_writing += leftovers.size();
  }
  // Without a single leftover, every kill may have fallen between writes and the test would have
  // shown nothing.
  EXPECT_GT(killed_while_writing, 0) << "no kill came during a write";

  ASSERT_FALSE(platform::Files().WriteWhole(path, "last"));
  EXPECT_TRUE(Leftovers(dir.path()).empty());
  EXPECT_EQ(ReadFile(path), "last");
}

TEST(SuddenEndTest, OnlyTheTemporaryFilesOfEndedWritersAreRemoved) {
  TempDir dir;
  // Waiting reaps the child, so that its process id no longer stands for a running writer.
  ChildProcess ended({"true"});
  ASSERT_TRUE(ended.Wait(std::chrono::seconds(30)));
  // A writer with the id 4711 gives ".korvel.ini.tmp4711.1".
  const auto temporary = [&](const std::string& writer) {
    return ".korvel.ini.tmp" + writer + ".1";
  };
  // Kept are a file whose writer runs, three whose writer part is no process id, and one that
  // belongs to another target file.
  const std::vector<std::string> kept = {
      temporary(std::to_string(getppid())),  // a writer still running
      temporary("x"), temporary(""), temporary("-1"), ".other.tmp1.1"};
  for (const std::string& name : kept) WriteFile(dir / name, "");
  WriteFile(dir / temporary(std::to_string(ended.pid())), "");

  ASSERT_FALSE(platform::Files().WriteWhole(dir / "korvel.ini", "new"));
  std::vector<std::string> expected = kept;
  expected.push_back("korvel.ini");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace korvel::testing
