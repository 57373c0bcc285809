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
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/download_end_texts.h"
#include "platform/downloader.h"
#include "platform/wget_arguments.h"
#include "platform/win32/download_watch.h"
#include "platform/win32/folders.h"
#include "platform/win32/launcher.h"
#include "platform/win32/wget_starter.h"
#include "platform/win32/wide_text.h"
#include "recorded_wget.h"
#include "test_support.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::TempDir;
using testing::WgetRun;

// wget.exe in a folder of its own on PATH, run from a current folder with
// Cyrillic and a blank in its name, where a download has left programs
// named like wget: a wget.exe that records its runs as the real one does,
// a wget.com and a wget.bat.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    fs::copy_file(KORVEL_RECORDING_WGET, dir_ / "tools" / "wget.exe");
    fs::copy_file(KORVEL_RECORDING_WGET, work_ / "wget.exe");
    fs::copy_file(KORVEL_RECORDING_WGET, work_ / "wget.com");
    testing::WriteFile(work_ / "wget.bat", "echo planted > planted.txt\r\n");
  }

  // The folders, made before the current folder moves into one.
  static fs::path Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }

  // The recording wget.exe on PATH, by its full path.
  std::string ToolsWget() const {
    return Narrow((dir_ / "tools" / "wget.exe").wstring());
  }

  // Nothing that the download left in the current folder ever ran.
  void ExpectNoPlantedRun() {
    EXPECT_FALSE(testing::RecordedWgetRuns(work_).Any());
    EXPECT_FALSE(fs::exists(work_ / "planted.txt"));
  }

  TempDir dir_;
  fs::path work_ = Made(dir_.path() / L"Загрузки с пробелом");
  testing::ScopedEnvironment path_{
      "PATH",
      Narrow(Made(dir_ / "tools").wstring()) + ";C:\\windows\\system32"};
  testing::CurrentDirectory in_work_{work_};
  testing::RecordedWgetRuns runs_{dir_ / "tools"};
};

std::vector<std::wstring> Split(const std::wstring& command_line) {
  int count = 0;
  LPWSTR* parts = CommandLineToArgvW(command_line.c_str(), &count);
  std::vector<std::wstring> arguments(parts + 1, parts + count);
  LocalFree(parts);
  return arguments;
}

// The shell runs wget.exe from PATH by its full path with the parameter
// text, passwords as typed, in the current folder, shown normally or
// minimized without the focus; wget reads back each argument exactly, in
// its wide command line and in its ANSI main, and the wget.exe, wget.com
// and wget.bat in the current folder never run.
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
  const DownloaderFound found = wget.Downloader();
  ASSERT_EQ(wget.Refusal(found, arguments), std::nullopt);
  for (const ShowMode mode : {ShowMode::kMinimized, ShowMode::kNormal}) {
    ASSERT_FALSE(wget.Start(found, arguments, mode));
    const auto run = runs_.Next();
    ASSERT_TRUE(run);
    EXPECT_TRUE(
        run->command_line.ends_with(L" " + Widen(ParameterText(arguments))))
        << Narrow(run->command_line);
    EXPECT_THAT(Split(run->command_line),
                ElementsAre(L"-c", L"--http-user=анна",
                            L"--http-passwd=па роль\"1\\", L"-UMy \"Agent\"",
                            L"http://пример.рф/файл", L"-PC:\\Загрузки\\"));
    // The same in code page 1251.
    EXPECT_THAT(run->ansi_arguments,
                ElementsAre("-c", "--http-user=\xE0\xED\xED\xE0",
                            "--http-passwd=\xEF\xE0 \xF0\xEE\xEB\xFC\"1\\",
                            "-UMy \"Agent\"",
                            "http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/"
                            "\xF4\xE0\xE9\xEB",
                            "-PC:\\\xC7\xE0\xE3\xF0\xF3\xE7\xEA\xE8\\"));
    EXPECT_EQ(fs::path(Widen(run->folder)), work_);
    EXPECT_EQ(run->show, mode == ShowMode::kMinimized ? 7 : 1);
  }
  ExpectNoPlantedRun();
}

// No wget.exe beside the program or on PATH: Start is refused before
// anything is written, and the programs named like it in the current
// folder do not stand in for it.
TEST_F(ShellTest, WithoutWgetExeNothingRuns) {
  fs::remove(dir_ / "tools" / "wget.exe");
  ShellLauncher launcher;
  ShellWgetStarter wget(launcher);
  const WgetArguments arguments = {{.text = "http://h/", .password = {}}};
  const DownloaderFound none = wget.Downloader();
  EXPECT_EQ(wget.Refusal(none, arguments), WgetRefusal::kNoWget);
  const Status error = wget.Start(none, arguments, ShowMode::kNormal);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->operation, Operation::kRun);
  EXPECT_EQ(error->path, fs::path("wget.exe"));
  Sleep(500);
  EXPECT_FALSE(runs_.Any());
  ExpectNoPlantedRun();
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
  watch.Start({ToolsWget(), {"http://u:s3cret@h/f"}, "", GetParam().show},
              kUrl);
  ASSERT_EQ(watch.following(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return watch.following() == 0; }));
  ASSERT_TRUE(runs_.Next());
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
    watch.Start({ToolsWget(), {"x"}, "", ShowMode::kMinimized},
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
    watch.Start({ToolsWget(), {"x"}, "", ShowMode::kMinimized}, "http://h/");
    EXPECT_TRUE(runs_.Next());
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
      wget.Downloader(),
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

// Where wget.exe is found: beside the program first, then the folders of
// PATH in their order, always by a full path; never in the current folder,
// whether PATH names it by a relative name or not at all, and never under
// another extension. Without one, wget2.exe the same way.
TEST_F(ShellTest, WgetExeIsFoundBesideTheProgramThenOnPath) {
  const fs::path program = Made(dir_ / "program");
  const fs::path first = Made(dir_.path() / L"первый путь");
  const fs::path second = Made(dir_ / "second");
  Made(first / "wget.exe");  // a folder, not a program
  testing::WriteFile(first / "wget.bat", "");
  testing::WriteFile(second / "wget.exe", "");
  const std::wstring both =
      L"\"" + first.wstring() + L"\";;" + second.wstring() + L";";
  struct Case {
    const char* what;
    fs::path program_folder;
    std::wstring path;
    std::optional<fs::path> found;
  };
  const Case cases[] = {
      {"PATH in order, quotes gone, a folder passed over", program, both,
       second / "wget.exe"},
      {"relative folders of PATH", program,
       L".;..\\" + work_.filename().wstring() + L";tools;\\;C:", std::nullopt},
      {"no PATH", program, L"", std::nullopt},
      {"a program folder that is not a full path", fs::path("."), L"",
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWgetExeIn(c.program_folder, c.path), c.found) << c.what;
  }
  // A wget2.exe only where there is no wget.exe, beside the program first.
  testing::WriteFile(program / "wget2.exe", "");
  EXPECT_EQ(FindWgetExeIn(program, both), second / "wget.exe");
  EXPECT_EQ(FindWgetExeIn(program, L""), program / "wget2.exe");
  fs::remove(program / "wget2.exe");
  testing::WriteFile(first / "wget2.exe", "");
  EXPECT_EQ(FindWgetExeIn(program, L"\"" + first.wstring() + L"\""),
            first / "wget2.exe");
  testing::WriteFile(program / "wget.exe", "");
  EXPECT_EQ(FindWgetExeIn(program, both), program / "wget.exe");
  // The process's own: beside the test, else the recording one on PATH.
  EXPECT_EQ(FindWgetExe(), dir_ / "tools" / "wget.exe");
}

// Which downloader wget.exe is: asked by its --version, run with no
// console window, once, and again only when the file found changes;
// without a wget.exe, a wget2.exe is found, asked and started in its place.
TEST_F(ShellTest, TheDownloaderIsAskedOnceAndAgainWhenItsFileChanges) {
  const fs::path tools = dir_ / "tools";
  const auto asked = [&tools] {
    return fs::exists(tools / "wget-asked.txt")
               ? testing::ReadFile(tools / "wget-asked.txt")
               : std::string();
  };
  ShellLauncher launcher;
  ShellWgetStarter wget(launcher);
  EXPECT_EQ(wget.Downloader(),
            (DownloaderFound{Downloader::kWget, "wget", tools / "wget.exe"}));
  testing::WriteFile(tools / "wget-version.txt",
                     "GNU Wget2 2.1.0 - multithreaded metalink/file/website "
                     "downloader\r\n");
  EXPECT_EQ(wget.Downloader().kind, Downloader::kWget) << "the same file";
  EXPECT_EQ(asked(), "--version\r\n");

  // Another build put in its place: another time of writing.
  fs::last_write_time(
      tools / "wget.exe",
      fs::last_write_time(tools / "wget.exe") + std::chrono::hours(1));
  EXPECT_EQ(wget.Downloader(),
            (DownloaderFound{Downloader::kWget2, "wget", tools / "wget.exe"}));
  EXPECT_EQ(asked(), "--version\r\n--version\r\n");

  fs::rename(tools / "wget.exe", tools / "wget2.exe");
  const DownloaderFound wget2 = wget.Downloader();
  EXPECT_EQ(wget2, (DownloaderFound{Downloader::kWget2, "wget2",
                                    tools / "wget2.exe"}));
  const WgetArguments arguments = {{.text = "--no-proxy", .password = {}},
                                   {.text = "http://h/", .password = {}}};
  ASSERT_EQ(wget.Refusal(wget2, arguments), std::nullopt);
  ASSERT_FALSE(wget.Start(wget2, arguments, ShowMode::kNormal));
  const auto run = runs_.Next();
  ASSERT_TRUE(run);
  EXPECT_NE(run->command_line.find(L"wget2.exe"), std::wstring::npos)
      << Narrow(run->command_line);
  EXPECT_THAT(run->ansi_arguments, ElementsAre("--no-proxy", "http://h/"));
  EXPECT_EQ(asked(), "--version\r\n--version\r\n--version\r\n");
  ExpectNoPlantedRun();
}

// The system's Notepad by its full path, never a notepad.exe that a
// download left in the current folder; the help text by its bare name.
TEST(ShellRequestTest, HelpTextsOpenInTheSystemsNotepad) {
  TempDir work;
  testing::WriteFile(work / "notepad.exe", "");
  const testing::CurrentDirectory in_work(work.path());
  const auto request = OpenHelpText("readme.txt", {"C:\\elsewhere"});
  ASSERT_TRUE(request);
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  EXPECT_EQ(SystemNotepad(), fs::path(system) / "notepad.exe");
  EXPECT_EQ(*request, (LaunchRequest{Narrow(SystemNotepad().wstring()),
                                     {"readme.txt"},
                                     "",
                                     ShowMode::kNormal}));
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
