// SPDX-License-Identifier: GPL-3.0-or-later
// The shell of Windows for real under Wine, with a recording wget.exe of
// the tests' own in wget's place, and the folders as the folder chooser
// browses them.
#include <windows.h>
#include <shellapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/download_end_texts.h"
#include "platform/wget_arguments.h"
#include "platform/wide_text.h"
#include "platform/win32_download_watch.h"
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

// Handles the program's messages until the condition holds; false when it
// did not within the time.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace

void PrintTo(const Notice& notice, std::ostream* out) {
  *out << notice.title << " / " << notice.text
       << (notice.failure ? " (failure)" : "");
}

namespace {

// Records the notices in place of the system's notification area.
class RecordingArea : public NotificationArea {
 public:
  void Show(const Notice& notice) override { shown.push_back(notice); }
  std::vector<Notice> shown;
};

// How wget ended, as the user is told: every failure with the meaning of
// its status, the end of a minimized download, nothing for a shown one
// that ended well (its window closes as it always has).
struct EndCase {
  DWORD status;
  ShowMode show;
  std::optional<Notice> notice;
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << "status " << c.status
       << (c.show == ShowMode::kMinimized ? " min" : "");
}

class DownloadEndTest : public ShellTest,
                        public ::testing::WithParamInterface<EndCase> {};

constexpr char kUrl[] = "http://u:***@h/f";

TEST_P(DownloadEndTest, TheRealProcessEndsAndTheNoticeSaysHow) {
  RecordingArea area;
  DownloadWatch watch(area);
  const testing::ScopedEnvironment exits("KORVEL_WGET_EXITS",
                                         std::to_string(GetParam().status));
  watch.Start({"wget", {"http://u:s3cret@h/f"}, "", GetParam().show}, kUrl);
  ASSERT_EQ(watch.following(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return watch.following() == 0; }));
  ASSERT_TRUE(NextRun());
  if (GetParam().notice) {
    EXPECT_THAT(area.shown, ElementsAre(*GetParam().notice));
  } else {
    EXPECT_THAT(area.shown, ::testing::IsEmpty());
  }
}

Notice Failed(const std::string& meaning) {
  return {std::string(kDownloadFailed), std::string(kUrl) + "\n" + meaning,
          true};
}

std::vector<EndCase> EndCases() {
  std::vector<EndCase> cases = {
      {0, ShowMode::kNormal, std::nullopt},
      {0, ShowMode::kMinimized,
       Notice{std::string(kDownloadSucceeded), kUrl, false}},
      {9, ShowMode::kNormal, Failed("WGet завершился с кодом 9.")},
  };
  for (const auto& [status, meaning] : kWgetExitStatuses) {
    for (const ShowMode show : {ShowMode::kNormal, ShowMode::kMinimized}) {
      cases.push_back(
          {static_cast<DWORD>(status), show,
           Failed("WGet завершился с кодом " + std::to_string(status) + ". " +
                  std::string(meaning))});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Statuses, DownloadEndTest,
                         ::testing::ValuesIn(EndCases()));

// Downloads side by side each get their own notice, whichever ends first.
TEST_F(ShellTest, EachOfSeveralDownloadsIsToldOfItsOwn) {
  RecordingArea area;
  DownloadWatch watch(area);
  const testing::ScopedEnvironment runs("KORVEL_WGET_RUNS_MS", "300");
  for (const char* status : {"4", "8", "6"}) {
    const testing::ScopedEnvironment exits("KORVEL_WGET_EXITS", status);
    watch.Start({"wget", {"x"}, "", ShowMode::kMinimized},
                std::string("http://h/") + status);
  }
  EXPECT_EQ(watch.following(), 3u);
  ASSERT_TRUE(PumpUntil([&] { return watch.following() == 0; }));
  std::vector<std::string> texts;
  for (const Notice& notice : area.shown) texts.push_back(notice.text);
  EXPECT_THAT(
      texts,
      ::testing::UnorderedElementsAre(
          ::testing::StartsWith("http://h/4\nWGet завершился с кодом 4."),
          ::testing::StartsWith("http://h/8\nWGet завершился с кодом 8."),
          ::testing::StartsWith("http://h/6\nWGet завершился с кодом 6.")));
}

// Korvel closing while wget runs neither waits for it nor stops it, and
// tells nothing of it afterwards.
TEST_F(ShellTest, ClosingNeitherWaitsForWgetNorTellsOfIt) {
  RecordingArea area;
  const testing::ScopedEnvironment runs("KORVEL_WGET_RUNS_MS", "3000");
  const testing::ScopedEnvironment exits("KORVEL_WGET_EXITS", "4");
  const auto closed_at = [&] {
    DownloadWatch watch(area);
    watch.Start({"wget", {"x"}, "", ShowMode::kMinimized}, "http://h/");
    EXPECT_TRUE(NextRun());
    return std::chrono::steady_clock::now();
  };
  const auto started = std::chrono::steady_clock::now();
  EXPECT_LT(closed_at() - started, std::chrono::milliseconds(2500));
  PumpUntil([] { return false; }, std::chrono::milliseconds(3500));
  EXPECT_THAT(area.shown, ::testing::IsEmpty());
}

// Start follows the wget it started, and the notice names the URL with its
// password masked.
TEST_F(ShellTest, StartFollowsWgetAndMasksTheUrlsPassword) {
  auto recording = std::make_unique<RecordingArea>();
  RecordingArea& area = *recording;
  ShellLauncher launcher;
  ShellWgetStarter wget(launcher, std::move(recording));
  const testing::ScopedEnvironment exits("KORVEL_WGET_EXITS", "6");
  ASSERT_FALSE(wget.Start(
      {{.text = "ftp://anna:s3cret@h/f",
        .password = WgetPassword{PasswordCommand::kFtpPassword, "s3cret",
                                 "ftp://anna:***@h/f", "ftp://anna@h/f"},
        .role = ArgumentRole::kUrl}},
      ShowMode::kNormal));
  ASSERT_TRUE(PumpUntil([&] { return !area.shown.empty(); }));
  EXPECT_THAT(area.shown,
              ElementsAre(Notice{std::string(kDownloadFailed),
                                 "ftp://anna:***@h/f\nWGet завершился с кодом "
                                 "6. Сервер не принял логин или пароль.",
                                 true}));
}

// The balloon's texts fit the system's fields; a long URL gives way, and
// the status's meaning stays whole.
TEST(NotificationAreaTest, TextsAreCutToTheFieldsKeepingTheMeaning) {
  const std::string meaning = "WGet завершился с кодом 4. Сбой сети.";
  const NOTIFYICONDATAW data =
      IconData({"Загрузка не удалась",
                "http://h/" + std::string(400, 'a') + "\n" + meaning, true},
               nullptr, 7, WM_APP);
  const std::wstring text = data.szInfo;
  EXPECT_LT(text.size(), std::size(data.szInfo));
  EXPECT_TRUE(text.starts_with(L"http://h/aaa")) << Narrow(text);
  EXPECT_TRUE(text.ends_with(L"aaa…\n" + Widen(meaning))) << Narrow(text);
  EXPECT_EQ(std::wstring(data.szInfoTitle), L"Загрузка не удалась");
  EXPECT_EQ(data.dwInfoFlags, static_cast<DWORD>(NIIF_ERROR));
  EXPECT_EQ(data.uID, 7u);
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
