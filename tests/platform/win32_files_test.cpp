// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer of Windows against real files under Wine, run as a
// Russian system: the ANSI code page 1251 in the files, UTF-8 in the model.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/paths.h"
#include "platform/win32/paths.h"
#include "platform/win32/text_files.h"
#include "test_support.h"
#include "ui/messages.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// "Папка ёжика", a line end, "№5" in code page 1251.
constexpr char kAnsiBytes[] =
    "\xCF\xE0\xEF\xEA\xE0 \xB8\xE6\xE8\xEA\xE0\r\n\xB9"
    "5";
constexpr char kUtf8Text[] = "Папка ёжика\r\n№5";

TEST(Win32FilesTest, TheSystemIsARussianOne) { EXPECT_EQ(GetACP(), 1251u); }

TEST(Win32FilesTest, ReadsCodePage1251AsUtf8) {
  TempDir dir;
  WriteFile(dir / "korvel.ini", kAnsiBytes);
  const auto text = Files().Read(dir / "korvel.ini");
  ASSERT_TRUE(text) << ui::ErrorText(text.error());
  EXPECT_EQ(*text, kUtf8Text);
}

TEST(Win32FilesTest, WritesUtf8AsCodePage1251WithItsLineEnds) {
  TempDir dir;
  ASSERT_FALSE(Files().WriteWhole(dir / "dircache.vss", kUtf8Text));
  EXPECT_EQ(ReadFile(dir / "dircache.vss"), kAnsiBytes);
  ASSERT_FALSE(Files().Rewrite(dir / "option.log", kUtf8Text));
  EXPECT_EQ(ReadFile(dir / "option.log"), kAnsiBytes);
}

// Every byte that code page 1251 gives a character comes back as it was;
// a NUL stays in its place.
TEST(Win32FilesTest, EveryByteOfTheCodePageRoundTrips) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != 0x98) bytes += static_cast<char>(byte);  // none in 1251
  }
  TempDir dir;
  WriteFile(dir / "urlcache.vss", bytes);
  const auto text = Files().Read(dir / "urlcache.vss");
  ASSERT_TRUE(text);
  ASSERT_FALSE(Files().WriteWhole(dir / "urlcache.vss", *text));
  EXPECT_EQ(ReadFile(dir / "urlcache.vss"), bytes);
}

// Files stay in code page 1251 without a mark, whatever their texts: the
// Cyrillic around a character the code page lacks stays readable there,
// and that character, which the fields never hold, comes out as "?",
// never as a look-alike of a best-fit table ("－" as "-").
TEST(Win32FilesTest, ATextBeyondTheCodePageStaysInTheCodePage) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"http://例え.jp/файл\r\n", "http://??.jp/\xF4\xE0\xE9\xEB\r\n"},
      {"Ελλάδα\r\n", "??????\r\n"},
      {"\uFF0De \uFF02\uFF3C\uFF06 \U0001F600ё\r\n", "?e ??? ?\xB8\r\n"},
      {"п»ї\r\n", "\xEF\xBB\xBF\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_FALSE(Files().WriteWhole(dir / "urlcache.vss", c.text));
    EXPECT_EQ(ReadFile(dir / "urlcache.vss"), c.bytes) << c.text;
    ASSERT_FALSE(Files().Rewrite(dir / "option.log", c.text));
    EXPECT_EQ(ReadFile(dir / "option.log"), c.bytes) << c.text;
  }
}

// A file that an earlier Korvel wrote in UTF-8 behind the mark reads as
// UTF-8; "п»ї" followed by more of the code page, which is no UTF-8, reads
// as the code page.
TEST(Win32FilesTest, ReadsAFileWithTheUtf8MarkAsUtf8) {
  TempDir dir;
  WriteFile(dir / "korvel.ini", std::string(kUtf8Mark) + kUtf8Text);
  EXPECT_EQ(*Files().Read(dir / "korvel.ini"), kUtf8Text);
  WriteFile(dir / "urlcache.vss", "\xEF\xBB\xBF\xCA\xEE\r\n");
  EXPECT_EQ(*Files().Read(dir / "urlcache.vss"), "п»їКо\r\n");
}

TEST(Win32FilesTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
  TempDir dir;
  WriteFile(dir / "korvel.ini", "old");
  SetFileAttributesW((dir / "korvel.ini").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ASSERT_FALSE(Files().WriteWhole(dir / "korvel.ini", "new"));
  EXPECT_EQ(ReadFile(dir / "korvel.ini"), "new");
  // The old file's attributes go over to the new content.
  EXPECT_TRUE(GetFileAttributesW((dir / "korvel.ini").c_str()) &
              FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()),
                          fs::directory_iterator()),
            1);
}

// Each step of the write failing in turn: the old file stays as it was,
// and no temporary file is left.
TEST(Win32FilesTest, AFailedReplaceLeavesTheOldFile) {
  for (const FileStep failing :
       {FileStep::kOpen, FileStep::kWrite, FileStep::kSync, FileStep::kClose,
        FileStep::kRename}) {
    TempDir dir;
    WriteFile(dir / "korvel.ini", "old");
    const Files files([&](FileStep step, const fs::path&) {
      return step == failing ? ERROR_DISK_FULL : 0;
    });
    const Status error = files.WriteWhole(dir / "korvel.ini", "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::kDiskFull);
    EXPECT_EQ(ReadFile(dir / "korvel.ini"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()),
                            fs::directory_iterator()),
              1);
  }
}

// Another program holds the file open without sharing it: the system
// refuses the replace, and the old file stays.
TEST(Win32FilesTest, AFileHeldOpenByAnotherKeepsItsContent) {
  TempDir dir;
  WriteFile(dir / "korvel.ini", "old");
  const HANDLE held = CreateFileW((dir / "korvel.ini").c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Status error = Files().WriteWhole(dir / "korvel.ini", "new");
  CloseHandle(held);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->operation, Operation::kCreate);
  EXPECT_EQ(ReadFile(dir / "korvel.ini"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()),
                          fs::directory_iterator()),
            1);
}

TEST(Win32FilesTest, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  WriteFile(dir / "korvel.ini", "old");
  SetFileAttributesW((dir / "korvel.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  const Status error = Files().WriteWhole(dir / "korvel.ini", "new");
  SetFileAttributesW((dir / "korvel.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(error);
  EXPECT_EQ(ui::ErrorText(*error),
            "Cannot create file " + (dir / "korvel.ini").string() + " (" +
                NativeErrorText(ERROR_ACCESS_DENIED) + ")");
  EXPECT_EQ(ReadFile(dir / "korvel.ini"), "old");
}

// A writer that ended before its rename left its temporary file; the next
// write of the same file removes it.
TEST(Win32FilesTest, RemovesWhatAnEndedWriterLeft) {
  TempDir dir;
  WriteFile(dir / ".korvel.ini.tmp99999.1", "half");
  ASSERT_FALSE(Files().WriteWhole(dir / "korvel.ini", "new"));
  EXPECT_FALSE(fs::exists(dir / ".korvel.ini.tmp99999.1"));
}

TEST(Win32FilesTest, MakesTheMissingFoldersWhenAsked) {
  TempDir dir;
  const fs::path file = dir / "Application Data" / "Korvel" / "korvel.ini";
  EXPECT_TRUE(Files().WriteWhole(file, "x"));
  ASSERT_FALSE(Files().WriteWhole(file, "x", MissingFolders::kCreate));
  EXPECT_EQ(ReadFile(file), "x");
}

// What is not there, in every way, is no file to read.
TEST(Win32FilesTest, FindsNoFileWhereThereIsNone) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  for (const fs::path& path :
       {dir / "none", dir / "no folder" / "none", dir / "folder"}) {
    const auto read = Files().Read(path);
    ASSERT_FALSE(read) << path;
    EXPECT_TRUE(IsNoFile(read.error())) << path;
  }
}

// The command log, rewritten in place: the documented texts of the
// system's error codes.
TEST(Win32FilesTest, TheCommandLogsErrorsHaveTheirDocumentedTexts) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  const struct {
    fs::path path;
    std::string text;
  } cases[] = {
      {dir / "no folder" / "option.log", "Invalid filename"},
      {dir / "folder", "File access denied"},
      {dir / "bad<name>.log", "Invalid filename"},
  };
  for (const auto& c : cases) {
    const Status error = Files().Rewrite(c.path, "wget.exe \r\n");
    ASSERT_TRUE(error) << c.path;
    EXPECT_EQ(ui::ErrorText(*error), c.text) << c.path;
  }
  const Files full(
      [](FileStep, const fs::path&) { return int{ERROR_DISK_FULL}; });
  EXPECT_EQ(ui::ErrorText(*full.Rewrite(dir / "option.log", "")), "Disk full");
  const Files too_many(
      [](FileStep, const fs::path&) { return int{ERROR_TOO_MANY_OPEN_FILES}; });
  EXPECT_EQ(ui::ErrorText(*too_many.Rewrite(dir / "option.log", "")),
            "Too many open files");
  const Files other(
      [](FileStep, const fs::path&) { return int{ERROR_SHARING_VIOLATION}; });
  EXPECT_EQ(ui::ErrorText(*other.Rewrite(dir / "option.log", "")),
            "I/O error 32");
}

TEST(Win32FilesTest, PathsOfTextsKeepTheirLetters) {
  EXPECT_EQ(PathOf("C:\\Загрузки\\файл").wstring(), L"C:\\Загрузки\\файл");
  EXPECT_EQ(PathOf("C:\\Загрузки").string(), "C:\\Загрузки");
}

// A copy whose folder can be written keeps its files there; one installed
// where it cannot keeps them in the user's application data.
TEST(Win32FilesTest, TheProgramsFilesAreBesideItOrInApplicationData) {
  const ProgramFiles portable = LocateProgramFiles();
  EXPECT_TRUE(portable.portable);
  EXPECT_EQ(portable.settings, ExecutableFolder() / "korvel.ini");

  const auto environment =
      [](std::string_view name) -> std::optional<std::string> {
    if (name == "APPDATA") return "C:\\users\\Пользователь\\AppData\\Roaming";
    return std::nullopt;
  };
  const fs::path installed = L"C:\\Program Files\\Korvel";
  const ProgramFiles files = LocateProgramFiles(installed, environment, false);
  const fs::path data = L"C:\\users\\Пользователь\\AppData\\Roaming\\Korvel";
  EXPECT_EQ(files, (ProgramFiles{data / "korvel.ini", data / "urlcache.vss",
                                 data / "dircache.vss", false}));
}

// Files beside the program are read wherever it stands, even where its
// folder cannot be written (a CD, a share), and the folder is then not even
// tried; only without them does a folder that cannot be written send the
// files to the user's application data.
TEST(Win32FilesTest, FilesBesideTheProgramAreAlwaysTheOnesUsed) {
  const struct {
    const char* present;  // beside the program; none when empty
    bool writable;
    bool beside;
  } rows[] = {
      {"korvel.ini", false, true},
      {"urlcache.vss", false, true},
      {"dircache.vss", false, true},
      {"", false, false},
      {"", true, true},
      {"option.log", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.present) + (row.writable ? " rw" : " ro"));
    TempDir dir;
    if (*row.present) testing::WriteFile(dir / row.present, "");
    int asked = 0;
    EXPECT_EQ(FilesBelongBeside(dir.path(),
                                [&] {
                                  ++asked;
                                  return row.writable;
                                }),
              row.beside);
    EXPECT_EQ(asked, *row.present && row.beside ? 0 : 1);
  }
  EXPECT_FALSE(FilesBelongBeside({}, [] { return true; }));
}

}  // namespace
}  // namespace korvel::platform
