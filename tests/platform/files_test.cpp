// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "test_support.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A fault at one step of one operation.
FileFault FailAt(FileStep failing, int error_number) {
  return [=](FileStep step, const fs::path&) {
    return step == failing ? error_number : 0;
  };
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(FilesReadTest, GivesEveryByte) {
  TempDir dir;
  const std::string bytes("a\r\nb\0c\x1a\xff", 9);
  WriteFile(dir / "f", bytes);
  const FileContent content = Files().Read(dir / "f");
  EXPECT_FALSE(content.error);
  EXPECT_EQ(content.bytes, bytes);
  WriteFile(dir / "empty", "");
  EXPECT_EQ(Files().Read(dir / "empty").bytes, "");
}

struct ReadFailure {
  std::string name;
  std::function<fs::path(const TempDir&)> place;
  FileFault fault;
  int code;
  bool missing;
};

void PrintTo(const ReadFailure& c, std::ostream* out) { *out << c.name; }

class FilesReadFailureTest : public ::testing::TestWithParam<ReadFailure> {};

TEST_P(FilesReadFailureTest, SaysWhyWithTheFullPath) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  fs::create_directory(dir / "folder");
  const fs::path path = GetParam().place(dir);
  const FileContent content = Files(GetParam().fault).Read(path);
  ASSERT_TRUE(content.error);
  EXPECT_EQ(content.error->code, GetParam().code);
  EXPECT_EQ(content.error->text, "Cannot open file " + path.string() + " (" +
                                     std::strerror(GetParam().code) + ")");
  EXPECT_EQ(content.missing(), GetParam().missing);
  EXPECT_EQ(content.bytes, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesReadFailureTest,
    ::testing::Values(
        ReadFailure{"no_file", [](const TempDir& d) { return d / "none"; },
                    nullptr, ENOENT, true},
        ReadFailure{"file_where_a_folder_should_be",
                    [](const TempDir& d) { return d / "file" / "x"; }, nullptr,
                    ENOTDIR, true},
        ReadFailure{"a_folder", [](const TempDir& d) { return d / "folder"; },
                    nullptr, EISDIR, false},
        ReadFailure{"open_denied", [](const TempDir& d) { return d / "file"; },
                    FailAt(FileStep::kOpen, EACCES), EACCES, false},
        ReadFailure{"read_fails", [](const TempDir& d) { return d / "file"; },
                    FailAt(FileStep::kRead, EIO), EIO, false}),
    [](const auto& row) { return row.param.name; });

TEST(FilesWriteWholeTest, WritesExactlyAndKeepsTheOldMode) {
  TempDir dir;
  const fs::path path = dir / "korvel.ini";
  WriteFile(path, "old content that is longer");
  fs::permissions(path, fs::perms(0640));
  EXPECT_FALSE(Files().WriteWhole(path, std::string("new\r\n\0", 6)));
  EXPECT_EQ(ReadFile(path), std::string("new\r\n\0", 6));
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"korvel.ini"});
}

TEST(FilesWriteWholeTest, NewFileFollowsTheUmask) {
  TempDir dir;
  const mode_t previous = umask(027);
  EXPECT_FALSE(Files().WriteWhole(dir / "new", "x"));
  umask(previous);
  EXPECT_EQ(Mode(dir / "new"), 0640u);
}

TEST(FilesWriteWholeTest, WritesThroughASymbolicLink) {
  TempDir dir;
  WriteFile(dir / "real", "old");
  fs::create_symlink("real", dir / "link");
  EXPECT_FALSE(Files().WriteWhole(dir / "link", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "real"), "new");
}

TEST(FilesWriteWholeTest, MakesMissingFoldersOnlyWhenAsked) {
  TempDir dir;
  const fs::path path = dir / "state" / "korvel" / "urlcache.vss";
  const auto error = Files().WriteWhole(path, "x");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "Cannot create file " + path.string() +
                             " (No such file or directory)");

  EXPECT_FALSE(Files().WriteWhole(path, "x", MissingFolders::kCreate));
  EXPECT_EQ(ReadFile(path), "x");
  EXPECT_EQ(Mode(dir / "state"), 0700u);
  EXPECT_EQ(Mode(dir / "state" / "korvel"), 0700u);
}

struct WriteFailure {
  std::string name;
  std::function<fs::path(const TempDir&)> place;
  FileFault fault;
  MissingFolders folders;
  int code;
};

void PrintTo(const WriteFailure& c, std::ostream* out) { *out << c.name; }

class FilesWriteWholeFailureTest
    : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(FilesWriteWholeFailureTest, LeavesTheOldFileAndNoLeftovers) {
  TempDir dir;
  WriteFile(dir / "target", "old");
  WriteFile(dir / "file", "x");
  const fs::path path = GetParam().place(dir);
  const auto before = Names(dir.path());
  const auto error =
      Files(GetParam().fault).WriteWhole(path, "new", GetParam().folders);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, GetParam().code);
  EXPECT_EQ(error->text, "Cannot create file " + path.string() + " (" +
                             std::strerror(GetParam().code) + ")");
  EXPECT_EQ(ReadFile(dir / "target"), "old");
  EXPECT_EQ(Names(dir.path()), before);
}

const auto kTarget = [](const TempDir& d) { return d / "target"; };

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesWriteWholeFailureTest,
    ::testing::Values(
        WriteFailure{"file_where_a_folder_should_be",
                     [](const TempDir& d) { return d / "file" / "korvel.ini"; },
                     nullptr, MissingFolders::kFail, ENOTDIR},
        WriteFailure{"file_where_a_folder_should_be_made",
                     [](const TempDir& d) { return d / "file" / "k" / "x"; },
                     nullptr, MissingFolders::kCreate, ENOTDIR},
        WriteFailure{"a_folder_at_the_path",
                     [](const TempDir& d) { return d.path(); }, nullptr,
                     MissingFolders::kFail, EISDIR},
        WriteFailure{"folder_denied",
                     [](const TempDir& d) { return d / "new" / "x"; },
                     FailAt(FileStep::kMakeFolder, EACCES),
                     MissingFolders::kCreate, EACCES},
        WriteFailure{"open", kTarget, FailAt(FileStep::kOpen, EACCES),
                     MissingFolders::kFail, EACCES},
        WriteFailure{"disk_full", kTarget, FailAt(FileStep::kWrite, ENOSPC),
                     MissingFolders::kFail, ENOSPC},
        WriteFailure{"sync", kTarget, FailAt(FileStep::kSync, EIO),
                     MissingFolders::kFail, EIO},
        WriteFailure{"close", kTarget, FailAt(FileStep::kClose, EDQUOT),
                     MissingFolders::kFail, EDQUOT},
        WriteFailure{"rename", kTarget, FailAt(FileStep::kRename, EXDEV),
                     MissingFolders::kFail, EXDEV}),
    [](const auto& row) { return row.param.name; });

TEST(FilesRewriteTest, EmptiesTheSameFileAndWritesIt) {
  TempDir dir;
  const fs::path path = dir / "option.log";
  WriteFile(path, "a much longer earlier line\r\n");
  fs::permissions(path, fs::perms(0604));
  struct stat before {};
  stat(path.c_str(), &before);
  EXPECT_FALSE(Files().Rewrite(path, "short\r\n"));
  EXPECT_EQ(ReadFile(path), "short\r\n");
  struct stat after {};
  stat(path.c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(Mode(path), 0604u);
}

struct RewriteFailure {
  std::string name;
  std::function<fs::path(const TempDir&)> place;
  FileFault fault;
  std::string text;
};

void PrintTo(const RewriteFailure& c, std::ostream* out) { *out << c.name; }

class FilesRewriteFailureTest
    : public ::testing::TestWithParam<RewriteFailure> {};

TEST_P(FilesRewriteFailureTest, GivesTheIoErrorText) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  const auto error =
      Files(GetParam().fault).Rewrite(GetParam().place(dir), "line\r\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesRewriteFailureTest,
    ::testing::Values(
        RewriteFailure{"missing_folder",
                       [](const TempDir& d) { return d / "no" / "option.log"; },
                       nullptr, "File not found"},
        RewriteFailure{"empty_name", [](const TempDir&) { return fs::path(); },
                       nullptr, "File not found"},
        RewriteFailure{"full_disk",
                       [](const TempDir&) { return fs::path("/dev/full"); },
                       nullptr, "Disk full"},
        RewriteFailure{"file_where_a_folder_should_be",
                       [](const TempDir& d) { return d / "file" / "x"; },
                       nullptr, "I/O error " + std::to_string(ENOTDIR)},
        RewriteFailure{"a_folder", [](const TempDir& d) { return d.path(); },
                       nullptr, "I/O error " + std::to_string(EISDIR)},
        RewriteFailure{"denied", [](const TempDir& d) { return d / "file"; },
                       FailAt(FileStep::kOpen, EACCES), "File access denied"},
        RewriteFailure{"quota_on_close",
                       [](const TempDir& d) { return d / "file"; },
                       FailAt(FileStep::kClose, EDQUOT), "Disk full"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::platform
