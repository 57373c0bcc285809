// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/password_handover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "test_support.h"
#include "ui/messages.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Checks where a password file is placed, which permissions it and its folders get, and when
// writing is refused or old files are removed. NewFile only hands out a name; Write creates the
// folder and the file, and Remove or RemoveStale deletes. Some tests derive the folder from
// made-up variables through ForUser, others pass it directly. Permissions are read back from the
// disk with lstat, which looks at a link itself and not at its target.
unsigned Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// The map is captured by value, so the returned function stays usable after the argument is gone.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  return [variables](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(std::string(name));
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// Without a runtime folder, a folder under the user's own home: a fixed
// name in the shared temporary folder could be taken first by another user.
TEST(PasswordHandOverTest, LivesInTheRuntimeFolderElseInAFolderOfTheUsersOwn) {
  const auto folder = [](std::map<std::string, std::string> variables) {
    return PasswordHandOver::ForUser(Environment(std::move(variables)))
        .folder();
  };
  EXPECT_EQ(
      folder({{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"HOME", "/home/u"}}),
      "/run/user/1000/korvel");
  EXPECT_EQ(folder({{"HOME", "/home/u"}, {"TMPDIR", "/tmp"}}),
            "/home/u/.local/state/korvel/run");
  // A relative runtime folder is passed over, and XDG_STATE_HOME then takes the place of
  // .local/state below the home folder.
  EXPECT_EQ(folder({{"XDG_RUNTIME_DIR", "relative"},
                    {"XDG_STATE_HOME", "/home/u/state"},
                    {"HOME", "/home/u"}}),
            "/home/u/state/korvel/run");
}

TEST(PasswordHandOverTest, MakesTheFoldersOnTheWayForTheUserAlone) {
  TempDir home;
  const PasswordHandOver hand_over =
      PasswordHandOver::ForUser(Environment({{"HOME", home.path().string()}}));
  const fs::path file = hand_over.NewFile();
  ASSERT_EQ(hand_over.Write(file, "http_password=pw\n"), std::nullopt);
  EXPECT_EQ(ReadFile(file), "http_password=pw\n");
  // Walks up from .local/state/korvel/run and stops before the home folder, so run, korvel, state
  // and .local must all be 0700. The walk relies on the folder lying below home; otherwise it
  // would never meet its end condition.
  for (fs::path folder = hand_over.folder(); folder != home.path();
       folder = folder.parent_path()) {
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  }
}

TEST(PasswordHandOverTest, WritesAFileForTheUserAloneUnderAFreshName) {
  TempDir dir;
  const PasswordHandOver hand_over(dir / "korvel");
  const fs::path file = hand_over.NewFile();
  EXPECT_EQ(file.parent_path(), dir / "korvel");
  EXPECT_THAT(file.filename().string(),
              ::testing::MatchesRegex("wget-[0-9a-f]{32}"));
  // The first name has not been written yet, so the difference cannot come from noticing an
  // existing file.
  EXPECT_NE(hand_over.NewFile(), file);
  // With an empty mask the kernel removes no bits, so 0600 and 0700 below must be what the code
  // asked for itself. The mask belongs to the whole process and is put back right after the write.
  const mode_t before = ::umask(0);
  EXPECT_FALSE(hand_over.Write(file, "http_password=x\n"));
  ::umask(before);
  EXPECT_EQ(ReadFile(file), "http_password=x\n");
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(dir / "korvel"), 0700u);
  // A name is used once.
  EXPECT_EQ(hand_over.Write(file, "again"),
            SystemError(Operation::kCreate, file, EEXIST));
  hand_over.Remove(file);
  EXPECT_FALSE(fs::exists(file));
}

TEST(PasswordHandOverTest, NarrowsAFolderOfTheUsersOwnThatOthersMayEnter) {
  TempDir dir;
  fs::create_directory(dir / "korvel");
  // Set explicitly because the mode given by create_directory depends on the mask of whoever runs
  // the tests.
  fs::permissions(dir / "korvel", fs::perms(0755));
  const PasswordHandOver hand_over(dir / "korvel");
  EXPECT_FALSE(hand_over.Write(hand_over.NewFile(), "x"));
  EXPECT_EQ(Mode(dir / "korvel"), 0700u);
}

struct RefusedFolderCase {
  std::string name;
  // Receives the path where the hand-over folder would be, then a separate existing folder that a
  // link can point to.
  std::function<void(const fs::path&, const fs::path&)> make;
  int code;
  bool needs_root = false;  // to give a folder to another user
};

void PrintTo(const RefusedFolderCase& c, std::ostream* out) { *out << c.name; }

class RefusedFolderTest : public ::testing::TestWithParam<RefusedFolderCase> {};

TEST_P(RefusedFolderTest, WritesNothingThere) {
  // Only root may give a folder to another user, so that row is skipped for everyone else.
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempDir dir;
  fs::create_directory(dir / "elsewhere");
  GetParam().make(dir / "korvel", dir / "elsewhere");
  const PasswordHandOver hand_over(dir / "korvel");
  const fs::path file = hand_over.NewFile();
  const Status error = hand_over.Write(file, "x");
  ASSERT_TRUE(error);
  // The error names the file that was to be written, although the folder is what was refused.
  EXPECT_EQ(*error, SystemError(Operation::kCreate, file, GetParam().code));
  EXPECT_THAT(
      ui::ErrorText(*error),
      ::testing::StartsWith("Cannot create file " + file.string() + " ("));
  // Had the link been followed, the file would have landed here.
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFolderTest,
    ::testing::Values(
        RefusedFolderCase{"a_link",
                          [](const fs::path& at, const fs::path& elsewhere) {
                            fs::create_directory_symlink(elsewhere, at);
                          },
                          ENOTDIR},
        RefusedFolderCase{
            "a_file",
            [](const fs::path& at, const fs::path&) { WriteFile(at, ""); },
            ENOTDIR},
        RefusedFolderCase{"another_users",
                          [](const fs::path& at, const fs::path&) {
                            fs::create_directory(at);
                            // Root passes the kernel's permission checks, so the EACCES expected
                            // here has to come from comparing the folder's owner.
                            ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
                          },
                          EACCES, true}),
    [](const auto& row) { return row.param.name; });

TEST(PasswordHandOverTest, RemovesOnlyStaleHandOverFiles) {
  TempDir dir;
  const PasswordHandOver hand_over(dir / "korvel");
  // Writes a file and then sets its modification time back by the given age. The time is taken
  // from the file system's own clock, the one last_write_time works with.
  const auto make = [&](const std::string& name, std::chrono::seconds age) {
    const fs::path file = dir / "korvel" / name;
    WriteFile(file, "x");
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    return file;
  };
  hand_over.RemoveStale();  // no folder yet: nothing to do
  // Also creates the folder that the files below are put into, so it has to come before the first
  // make.
  EXPECT_FALSE(hand_over.Write(hand_over.NewFile(), "fresh"));
  // The age limit lies between this file and the next: 61 seconds is stale, 50 is not.
  const fs::path stale = make("wget-stale", 61s);
  const fs::path young = make("wget-young", 50s);
  // Far older than the stale file, but without the wget- prefix, so age alone must not be enough
  // for removal.
  const fs::path foreign = make("notes", 3600s);
  fs::create_directory(dir / "korvel" / "wget-folder");
  hand_over.RemoveStale();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(young));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(dir / "korvel" / "wget-folder"));
  // The four are wget-young, notes, wget-folder and the file written as "fresh", whose survival no
  // other line checks.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "korvel"),
                          fs::directory_iterator()),
            4);
}

}  // namespace
}  // namespace korvel::platform
