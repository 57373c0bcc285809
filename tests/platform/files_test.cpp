// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/file_error.h"
#include "test_support.h"
#include "ui/messages.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A fault at one step of one operation.
FileFault FailAt(FileStep failing, int error_number) {
  // The code and step are captured by value, so the hook outlives this call. Zero lets a step go
  // ahead, so steps other than the failing one run for real.
  return [=](FileStep step, const fs::path&) {
    return step == failing ? error_number : 0;
  };
}

// A directory iterator gives entries in no fixed order, so the names are sorted to let two
// listings be compared with ==.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// stat follows symbolic links, so this is the mode of the file a link leads to. The mask drops the
// file type bits and keeps the permissions with setuid, setgid and sticky, so a plain file of mode
// 0640 gives exactly 0640.
unsigned Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(FilesReadTest, GivesEveryByte) {
  TempDir dir;
  // The length is given because a NUL in the middle would otherwise end the string. The literal
  // spells eight bytes and the ninth is its closing NUL, so the file also ends in a NUL.
  const std::string bytes("a\r\nb\0c\x1a\xff", 9);
  WriteFile(dir / "f", bytes);
  const Result<std::string> content = Files().Read(dir / "f");
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, bytes);
  WriteFile(dir / "empty", "");
  EXPECT_EQ(*Files().Read(dir / "empty"), "");
}

// The limit is inclusive: five bytes pass with a limit of 5, and with a limit of 4 the read fails
// with EFBIG rather than giving the first four bytes.
TEST(FilesReadTest, TakesAFileUpToTheLimit) {
  TempDir dir;
  WriteFile(dir / "f", "12345");
  EXPECT_EQ(*Files().Read(dir / "f", 5), "12345");
  EXPECT_EQ(Files().Read(dir / "f", 4).error(),
            SystemError(Operation::kOpen, dir / "f", EFBIG));
}

// One row of the read failures: where to read, what to break, and the error expected back.
struct ReadFailure {
  std::string name;
  // A function, because the temporary folder exists only once the test body runs, after the rows
  // are built.
  std::function<fs::path(const TempDir&)> place;
  // Null where the file itself brings the failure about.
  FileFault fault;
  int code;
  std::string reason;
  // What IsNoFile must say of the error: true when nothing readable as a file is at the path,
  // false when a file is there but is too large, is denied or fails while being read.
  bool missing;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ReadFailure& c, std::ostream* out) { *out << c.name; }

class FilesReadFailureTest : public ::testing::TestWithParam<ReadFailure> {};

// Each must come back at once: a FIFO without a writer, a device that never
// ends, a file of 64 GiB.
TEST_P(FilesReadFailureTest, SaysWhyWithTheFullPath) {
  // Every kind of file is made for each row, and the row's place then picks one of them.
  TempDir dir;
  WriteFile(dir / "file", "x");
  fs::create_directory(dir / "folder");
  testing::MakeFifo(dir / "fifo");
  fs::create_symlink("/dev/zero", dir / "zero");
  // The target is relative, so it is resolved from the link's own folder.
  fs::create_symlink("fifo", dir / "link_to_fifo");
  testing::MakeSparse64GiB(dir / "sparse");
  // The smallest size that a Read without a limit of its own must refuse.
  WriteFile(dir / "over_the_limit", std::string(kReadLimit + 1, 'x'));
  const fs::path path = GetParam().place(dir);
  const Result<std::string> content = Files(GetParam().fault).Read(path);
  ASSERT_FALSE(content);
  // The error carries the path as it was asked for; for the links that is the link, not its
  // target.
  EXPECT_EQ(content.error(),
            FileError(Operation::kOpen, path, GetParam().code));
  EXPECT_EQ(
      ui::ErrorText(content.error()),
      "Cannot open file " + path.string() + " (" + GetParam().reason + ")");
  EXPECT_EQ(IsNoFile(content.error()), GetParam().missing);
}

fs::path Named(const TempDir& d, const char* name) { return d / name; }

// The last two rows get their error from the fault hook; the rows before them meet a real file,
// folder, device or gap in the temporary folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilesReadFailureTest,
    ::testing::Values(
        ReadFailure{"no_file", [](const TempDir& d) { return d / "none"; },
                    nullptr, ENOENT, "No such file or directory", true},
        ReadFailure{"file_where_a_folder_should_be",
                    [](const TempDir& d) { return d / "file" / "x"; }, nullptr,
                    ENOTDIR, "Not a directory", true},
        ReadFailure{"a_folder",
                    [](const TempDir& d) { return Named(d, "folder"); },
                    nullptr, EISDIR, "Is a directory", true},
        ReadFailure{"a_fifo", [](const TempDir& d) { return Named(d, "fifo"); },
                    nullptr, kNotARegularFile, "Not a regular file", true},
        ReadFailure{"a_link_to_a_fifo",
                    [](const TempDir& d) { return Named(d, "link_to_fifo"); },
                    nullptr, kNotARegularFile, "Not a regular file", true},
        ReadFailure{"a_link_to_dev_zero",
                    [](const TempDir& d) { return Named(d, "zero"); }, nullptr,
                    kNotARegularFile, "Not a regular file", true},
        ReadFailure{"sparse_64_gib",
                    [](const TempDir& d) { return Named(d, "sparse"); },
                    nullptr, EFBIG, "File too large", false},
        ReadFailure{"one_byte_over_the_limit",
                    [](const TempDir& d) { return Named(d, "over_the_limit"); },
                    nullptr, EFBIG, "File too large", false},
        ReadFailure{"open_denied", [](const TempDir& d) { return d / "file"; },
                    FailAt(FileStep::kOpen, EACCES), EACCES,
                    "Permission denied", false},
        ReadFailure{"read_fails", [](const TempDir& d) { return d / "file"; },
                    FailAt(FileStep::kRead, EIO), EIO, "Input/output error",
                    false}),
    [](const auto& row) { return row.param.name; });

// The old content is longer than the new, so a write over it without truncation would leave a
// tail. The mode 0640 differs from the 0600 a new file gets, so it can only have come from the old
// file. The listing at the end shows that no side file stays behind.
TEST(FilesWriteWholeTest, WritesExactlyAndKeepsTheOldMode) {
  TempDir dir;
  const fs::path path = dir / "korvel.ini";
  WriteFile(path, "old content that is longer");
  fs::permissions(path, fs::perms(0640));
  // WriteWhole returns an error or nothing, so false means success. The length of 6 keeps the NUL
  // after the line end.
  EXPECT_FALSE(Files().WriteWhole(path, std::string("new\r\n\0", 6)));
  EXPECT_EQ(ReadFile(path), std::string("new\r\n\0", 6));
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"korvel.ini"});
}

TEST(FilesWriteWholeTest, ANewFileIsTheOwnersAlone) {
  TempDir dir;
  // Under this umask a file created with the common 0666 would come out as 0644, so 0600 shows
  // that the narrow mode was asked for. The umask belongs to the whole process and is put back
  // straight after the write.
  const mode_t previous = umask(022);
  EXPECT_FALSE(Files().WriteWhole(dir / "new", "x"));
  umask(previous);
  EXPECT_EQ(Mode(dir / "new"), 0600u);
}

// The mode of the file being written, seen at each step through the fault
// hook: the owner's alone until every byte is in, the old file's after.
TEST(FilesWriteWholeTest, OthersMayReadTheFileOnlyOnceItIsWritten) {
  TempDir dir;
  const fs::path path = dir / "korvel.ini";
  WriteFile(path, "old");
  fs::permissions(path, fs::perms(0644));
  std::map<FileStep, unsigned> modes;
  // Any entry other than the target is the side file, and its mode is noted under the step about
  // to run. A step reached while no side file exists adds nothing, which is why the expected map
  // starts at kWrite. At kRename the side file is still there under its own name, already with the
  // old file's 0644.
  const Files files([&](FileStep step, const fs::path&) {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path() != path) modes[step] = Mode(entry.path());
    }
    return 0;
  });
  // With nothing masked, the 0600 seen at kWrite cannot be the umask's doing.
  const mode_t previous = umask(0);
  EXPECT_FALSE(files.WriteWhole(path, "new"));
  umask(previous);
  EXPECT_EQ(modes, (std::map<FileStep, unsigned>{{FileStep::kWrite, 0600u},
                                                 {FileStep::kSync, 0644u},
                                                 {FileStep::kClose, 0644u},
                                                 {FileStep::kRename, 0644u}}));
  EXPECT_EQ(Mode(path), 0644u);
}

// A rename onto the link itself would replace it with a regular file and leave the real one old;
// both are checked.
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
  // The error names the file that was asked for, not the first folder that is missing.
  const auto error = Files().WriteWhole(path, "x");
  ASSERT_TRUE(error);
  EXPECT_EQ(ui::ErrorText(*error), "Cannot create file " + path.string() +
                                       " (No such file or directory)");

  EXPECT_FALSE(Files().WriteWhole(path, "x", MissingFolders::kCreate));
  EXPECT_EQ(ReadFile(path), "x");
  // Both levels made on the way are the owner's alone, not just the last one.
  EXPECT_EQ(Mode(dir / "state"), 0700u);
  EXPECT_EQ(Mode(dir / "state" / "korvel"), 0700u);
}

// One row of the write failures. It holds no reason text, since the test derives that from the
// code.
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
  testing::MakeFifo(dir / "fifo");
  fs::create_symlink("/dev/null", dir / "null");
  const fs::path path = GetParam().place(dir);
  // Taken after place has run and before the write, so that a side file or a new folder left by
  // the failed write shows as a difference.
  const auto before = Names(dir.path());
  const auto error =
      Files(GetParam().fault).WriteWhole(path, "new", GetParam().folders);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, FileError(Operation::kCreate, path, GetParam().code));
  // kNotARegularFile has its own wording here; the other codes are errno values that strerror can
  // put into words.
  const std::string reason = GetParam().code == kNotARegularFile
                                 ? "Not a regular file"
                                 : std::strerror(GetParam().code);
  EXPECT_EQ(ui::ErrorText(*error),
            "Cannot create file " + path.string() + " (" + reason + ")");
  // Checked for every row, whether the path was this file or another one.
  EXPECT_EQ(ReadFile(dir / "target"), "old");
  EXPECT_EQ(Names(dir.path()), before);
}

// An existing regular file, so that the rows using it get as far as the step their fault names.
const auto kTarget = [](const TempDir& d) { return d / "target"; };

// The rows with kTarget fail one step later each time, from opening to the final rename, and the
// old content must survive even the last.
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
        WriteFailure{"a_fifo_at_the_path",
                     [](const TempDir& d) { return Named(d, "fifo"); }, nullptr,
                     MissingFolders::kFail, kNotARegularFile},
        // Renamed over, /dev/null would become a file.
        WriteFailure{"a_link_to_dev_null",
                     [](const TempDir& d) { return Named(d, "null"); }, nullptr,
                     MissingFolders::kFail, kNotARegularFile},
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

// The command log: replaced whole, as every other file, so that a write cut
// short leaves the old line.
TEST(FilesRewriteTest, ReplacesTheFileThroughASideFileKeepingItsMode) {
  // The failed write comes first: the old line must still be whole after it, and the same path
  // must then take the new line. The mode 0604 is unusual enough that only copying it from the old
  // file explains it, and the count of one entry covers the side files of both writes.
  TempDir dir;
  const fs::path path = dir / "option.log";
  WriteFile(path, "a much longer earlier line\r\n");
  fs::permissions(path, fs::perms(0604));
  const Files cut_short(FailAt(FileStep::kWrite, EIO));
  EXPECT_TRUE(cut_short.Rewrite(path, "short\r\n"));
  EXPECT_EQ(ReadFile(path), "a much longer earlier line\r\n");
  EXPECT_FALSE(Files().Rewrite(path, "short\r\n"));
  EXPECT_EQ(ReadFile(path), "short\r\n");
  EXPECT_EQ(Mode(path), 0604u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()),
                          fs::directory_iterator()),
            1);
}

// One row of the Rewrite failures, told by the message shown and not by the error code.
struct RewriteFailure {
  std::string name;
  std::function<fs::path(const TempDir&)> place;
  FileFault fault;
  // May hold %s where the path belongs, as the path is not known until the test runs.
  std::string text;
};

void PrintTo(const RewriteFailure& c, std::ostream* out) { *out << c.name; }

class FilesRewriteFailureTest
    : public ::testing::TestWithParam<RewriteFailure> {};

TEST_P(FilesRewriteFailureTest, GivesTheIoErrorText) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  const fs::path path = GetParam().place(dir);
  const auto error = Files(GetParam().fault).Rewrite(path, "line\r\n");
  ASSERT_TRUE(error);
  std::string text = GetParam().text;
  // Only the first %s is replaced, by its two characters; a text without one, such as "Disk full",
  // is compared as it stands.
  if (const auto at = text.find("%s"); at != std::string::npos) {
    text.replace(at, 2, path.string());
  }
  EXPECT_EQ(ui::ErrorText(*error), text);
  // This matters most for the link row, whose link leads to this file, and for the rows that
  // rewrite it directly and fail part way.
  EXPECT_EQ(ReadFile(dir / "file"), "x");
}

// Several causes share a text: a missing folder and an empty name are both "File not found", and
// ENOSPC and EDQUOT are both "Disk full". A code without wording of its own shows its number, so
// ENOTDIR, 20 on Linux, gives "I/O error 20".
INSTANTIATE_TEST_SUITE_P(
    Cases, FilesRewriteFailureTest,
    ::testing::Values(
        RewriteFailure{"missing_folder",
                       [](const TempDir& d) { return d / "no" / "option.log"; },
                       nullptr, "File not found"},
        RewriteFailure{"empty_name", [](const TempDir&) { return fs::path(); },
                       nullptr, "File not found"},
        RewriteFailure{"full_disk", [](const TempDir& d) { return d / "file"; },
                       FailAt(FileStep::kWrite, ENOSPC), "Disk full"},
        // What another user may put in its place is never written through.
        RewriteFailure{"a_device",
                       [](const TempDir&) { return fs::path("/dev/full"); },
                       nullptr, "Cannot create file %s (Not a regular file)"},
        RewriteFailure{"a_link",
                       [](const TempDir& d) {
                         // Here place also creates what it names, so it may run only once per
                         // folder. The link leads to a regular file and is refused all the same,
                         // whereas WriteWhole writes through such a link.
                         fs::create_symlink(d / "file", d / "option.log");
                         return d / "option.log";
                       },
                       nullptr, "Cannot create file %s (Not a regular file)"},
        RewriteFailure{"a_fifo",
                       [](const TempDir& d) {
                         testing::MakeFifo(d / "option.log");
                         return d / "option.log";
                       },
                       nullptr, "Cannot create file %s (Not a regular file)"},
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
