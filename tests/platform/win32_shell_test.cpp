// SPDX-License-Identifier: GPL-3.0-or-later
// The shell of Windows for real under Wine, with a recording wget.exe of
// the tests' own in wget's place, and the folders as the folder chooser
// browses them.
#include <windows.h>
#include <shellapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/wget_arguments.h"
#include "platform/wide_text.h"
#include "platform/win32_folders.h"
#include "platform/win32_launcher.h"
#include "platform/win32_wget_starter.h"
#include "test_support.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::ReadFile;
using testing::TempDir;

// One start of the recording wget.exe.
struct WgetRun {
  std::wstring command_line;
  std::string folder;
  int show = -1;
};

// wget.exe in a folder of its own on PATH, run from a current folder with
// Cyrillic and a blank in its name.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    fs::copy_file(KORVEL_RECORDING_WGET, dir_ / "tools" / "wget.exe");
  }

  // The folders, made before the current folder moves into one.
  static fs::path Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }

  // Waits for the next run of wget.exe and returns it.
  std::optional<WgetRun> NextRun() {
    const fs::path record = dir_ / "tools" / "wget-runs.txt";
    std::vector<std::string> lines;
    const bool ran = testing::WaitUntil(
        [&] {
          std::error_code ignored;
          if (!fs::exists(record, ignored)) return false;
          lines.clear();
          std::string text = ReadFile(record);
          for (std::size_t start = 0, end;
               (end = text.find("\r\n", start)) != std::string::npos;
               start = end + 2) {
            lines.push_back(text.substr(start, end - start));
          }
          return lines.size() >= 4 * (runs_seen_ + 1);
        },
        std::chrono::seconds(30));
    if (!ran) return std::nullopt;
    const std::size_t first = 4 * runs_seen_++;
    return WgetRun{Widen(lines[first]), lines[first + 1],
                   std::stoi(lines[first + 2])};
  }

  TempDir dir_;
  fs::path work_ = Made(dir_.path() / L"Загрузки с пробелом");
  testing::ScopedEnvironment path_{
      "PATH",
      Narrow(Made(dir_ / "tools").wstring()) + ";C:\\windows\\system32"};
  testing::CurrentDirectory in_work_{work_};
  std::size_t runs_seen_ = 0;
};

std::vector<std::wstring> Split(const std::wstring& command_line) {
  int count = 0;
  LPWSTR* parts = CommandLineToArgvW(command_line.c_str(), &count);
  std::vector<std::wstring> arguments(parts + 1, parts + count);
  LocalFree(parts);
  return arguments;
}

// The shell runs "wget" with the parameter text, passwords as typed, in the
// current folder, shown normally or minimized without the focus; wget
// reads back each argument exactly.
TEST_F(ShellTest, StartsWgetWithTheParameterTextInTheCurrentFolder) {
  ShellLauncher launcher;
  ShellWgetStarter wget(launcher);
  const WgetArguments arguments = {
      {.text = "-c", .password = {}},
      {.text = "--http-user=анна", .password = {}},
      {.text = "--http-passwd=па роль\"1\\", .password = {}},
      {.text = "-UMy \"Agent\"", .password = {}},
      {.text = "http://пример.рф/файл", .password = {}},
      {.text = "-PC:\\Загрузки\\", .password = {}}};
  ASSERT_EQ(wget.Refusal(arguments), std::nullopt);
  for (const ShowMode mode : {ShowMode::kMinimized, ShowMode::kNormal}) {
    ASSERT_FALSE(wget.Start(arguments, mode));
    const auto run = NextRun();
    ASSERT_TRUE(run);
    EXPECT_TRUE(
        run->command_line.ends_with(L" " + Widen(ParameterText(arguments))))
        << Narrow(run->command_line);
    EXPECT_THAT(Split(run->command_line),
                ElementsAre(L"-c", L"--http-user=анна",
                            L"--http-passwd=па роль\"1\\", L"-UMy \"Agent\"",
                            L"http://пример.рф/файл", L"-PC:\\Загрузки\\"));
    EXPECT_EQ(fs::path(Widen(run->folder)), work_);
    EXPECT_EQ(run->show, mode == ShowMode::kMinimized ? 7 : 1);
  }
}

// A wget that the shell cannot find is the shell's to report, in a box of
// its own on Windows (Wine's shows none); the program adds nothing.
TEST_F(ShellTest, AMissingWgetIsLeftToTheShell) {
  fs::remove(dir_ / "tools" / "wget.exe");
  ShellLauncher launcher;
  EXPECT_FALSE(ShellWgetStarter(launcher).Start(
      {{.text = "http://h/", .password = {}}}, ShowMode::kNormal));
  EXPECT_FALSE(fs::exists(dir_ / "tools" / "wget-runs.txt"));
}

TEST(ShellRequestTest, HelpTextsOpenInNotepadByTheirBareName) {
  const auto request = OpenHelpText("readme.txt", {"C:\\elsewhere"});
  ASSERT_TRUE(request);
  EXPECT_EQ(*request,
            (LaunchRequest{"notepad", {"readme.txt"}, "", ShowMode::kNormal}));
  EXPECT_EQ(
      OpenWithDesktop("mailto:author@example.org"),
      (LaunchRequest{"mailto:author@example.org", {}, "", ShowMode::kNormal}));
  EXPECT_EQ(ParameterTextOf({"readme.txt"}), "readme.txt");
  EXPECT_EQ(ShowCodeOf(ShowMode::kNormal), SW_SHOWNORMAL);
  EXPECT_EQ(ShowCodeOf(ShowMode::kMinimized), SW_SHOWMINNOACTIVE);
}

TEST(Win32FoldersTest, TheDrivesAreTheSystemsAndTheRootsTheirs) {
  Win32Folders folders;
  EXPECT_THAT(folders.Drives(), ::testing::Contains("C:\\"));
  EXPECT_EQ(folders.Separator(), '\\');
  EXPECT_EQ(folders.RootOf("C:\\Загрузки\\фото"), "C:\\");
  EXPECT_EQ(folders.RootOf("d:"), "d:\\");
  EXPECT_EQ(folders.RootOf("\\\\server\\share\\dl"), "\\\\server\\share\\");
}

TEST(Win32FoldersTest, BrowsesAndMovesTheCurrentFolder) {
  TempDir dir;
  for (const wchar_t* name : {L"фото", L"Музыка", L"архив", L"Б"}) {
    fs::create_directory(dir.path() / name);
  }
  fs::create_directory(dir / "hidden");
  SetFileAttributesW((dir / "hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
  testing::WriteFile(dir / "file.txt", "");
  Win32Folders folders;
  const std::string root = Narrow(dir.path().wstring());
  EXPECT_THAT(folders.Inside(root),
              ElementsAre("архив", "Б", "Музыка", "фото"));

  const testing::CurrentDirectory keep(fs::current_path());
  const std::string photos = root + "\\фото";
  ASSERT_FALSE(folders.ChangeTo(photos));
  EXPECT_EQ(folders.Current(), photos);
  EXPECT_EQ(fs::current_path(), dir.path() / L"фото");

  const Status error = folders.ChangeTo(root + "\\нет такой");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->operation, Operation::kChangeFolder);
  EXPECT_EQ(folders.Current(), photos);
}

}  // namespace
}  // namespace korvel::platform
