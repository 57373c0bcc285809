// SPDX-License-Identifier: GPL-3.0-or-later
// The shell as the Windows program puts it together: wget and every
// document through the shell's service (recorded here, or the real one with
// the recording wget.exe), every text in the ANSI code page 1251 from the
// moment it enters a field, files in it, passwords sealed by the system's
// data protection.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/notebook.h"
#include "copy_command_rows.h"
#include "doubles.h"
#include "platform/quoting.h"
#include "platform/win32/code_page.h"
#include "platform/win32/folders.h"
#include "platform/win32/launcher.h"
#include "platform/win32/text_files.h"
#include "platform/win32/wget_starter.h"
#include "platform/win32/wide_text.h"
#include "recorded_wget.h"
#include "test_support.h"
#include "ui/messages.h"
#include "ui/shell.h"
#include "ui/web_addresses.h"

namespace korvel::ui {
namespace {

namespace fs = std::filesystem;
using korvel::testing::ReadFile;
using korvel::testing::TempDir;
using korvel::testing::WriteFile;
using platform::LaunchRequest;
using platform::MessageIcon;
using platform::ShowMode;
using ::testing::ElementsAre;
using Shown = korvel::testing::RecordingMessageBoxes::Shown;

class Win32ShellTest : public ::testing::Test {
 protected:
  Win32ShellTest() { shell_ = ShellWith(wget_); }

  // The shell with the rig's services, starting wget with `wget`.
  std::unique_ptr<Shell> ShellWith(platform::WgetStarter& wget) {
    return std::make_unique<Shell>(ShellServices{.messages = messages_,
                                                 .launcher = launcher_,
                                                 .clipboard = clipboard_,
                                                 .file_picker = picker_,
                                                 .wget = wget,
                                                 .sealer = sealer_,
                                                 .folders = folders_,
                                                 .files = files_,
                                                 .code_page = code_page_});
  }
  core::OptionSet& options() { return shell_->main_window().options(); }
  controls::Form& window() { return shell_->main_window().form(); }
  void Click(const char* name) {
    window().Get<controls::Control>(name).Click();
  }

  TempDir temp_;
  // Beside the executable, as a portable copy keeps them.
  platform::ProgramFiles files_{temp_ / "korvel.ini", temp_ / "urlcache.vss",
                                temp_ / "dircache.vss", true};
  korvel::testing::CurrentDirectory cwd_{temp_.path()};
  korvel::testing::RecordingMessageBoxes messages_;
  korvel::testing::RecordingLauncher launcher_;
  korvel::testing::FakeClipboard clipboard_;
  korvel::testing::RecordingFilePicker picker_;
  // Where wget.exe is found; none when it is missing.
  std::optional<fs::path> wget_exe_ = fs::path(kWgetExe);
  int wget_searches_ = 0;
  platform::ShellWgetStarter wget_{launcher_, [this] {
                                     ++wget_searches_;
                                     return wget_exe_;
                                   }};
  korvel::testing::TestSealer sealer_{{}};
  platform::Win32Folders folders_;
  platform::AnsiCodePage code_page_;
  std::unique_ptr<Shell> shell_;

  static constexpr const char* kWgetExe = "C:\\tools\\wget.exe";
};

// "C:\Загрузки" and "Скачать ёжика" in code page 1251.
constexpr char kFolderBytes[] = "C:\\\xC7\xE0\xE3\xF0\xF3\xE7\xEA\xE8";
constexpr char kUrlBytes[] =
    "http://h/\xD1\xEA\xE0\xF7\xE0\xF2\xFC%20\xB8\xE6\xE8\xEA\xE0";

TEST_F(Win32ShellTest, ReadsTheFilesInTheCodePageAndWritesThemBack) {
  WriteFile(files_.url_history, std::string(kUrlBytes) + "\r\nhttp://a/\n");
  WriteFile(files_.folder_history, std::string(kFolderBytes) + "\r\n");
  WriteFile(files_.settings,
            "user_agent=1\r\nname_user_agent=\xCA\xEE\xF0\xE2\xE5\xEB\r\n");
  shell_->FormCreate("http://example.org/");
  EXPECT_THAT(options().url.items(),
              ElementsAre("http://h/Скачать%20ёжика", "http://a/"));
  EXPECT_EQ(options().download_folder.text(), "C:\\Загрузки");
  EXPECT_EQ(options().name_user_agent.text(), "Корвел");
  EXPECT_TRUE(messages_.shown.empty());

  window().Show();
  ASSERT_TRUE(window().Close());
  EXPECT_EQ(ReadFile(files_.url_history),
            std::string(kUrlBytes) + "\r\nhttp://a/\r\n");
  EXPECT_EQ(ReadFile(files_.folder_history),
            std::string(kFolderBytes) + "\r\n");
  EXPECT_THAT(
      ReadFile(files_.settings),
      ::testing::HasSubstr("\r\nname_user_agent=\xCA\xEE\xF0\xE2\xE5\xEB\r\n"));
}

// Start: the histories, the command log in the code page with the passwords
// masked, then the shell runs wget.exe by its full path with the parameter
// text, passwords as typed, in the current folder, minimized without the
// focus or normally.
TEST_F(Win32ShellTest, StartRunsWgetThroughTheShell) {
  shell_->FormCreate(std::nullopt);
  options().url.SetText("http://h/файл");
  options().download_folder.SetText("C:\\Загрузки ёжика");
  options().enable_http_passw.SetChecked(true);
  options().http_login.SetText("анна");
  options().http_passw.SetText("па роль");
  options().save_command.SetChecked(true);
  Click("SpeedButton1");
  options().run_wget_minimize.SetChecked(false);
  Click("btn_Start");
  EXPECT_TRUE(messages_.shown.empty());
  const LaunchRequest expected{kWgetExe,
                               {"--http-user=анна", "--http-passwd=па роль",
                                "http://h/файл", "-PC:\\Загрузки ёжика"},
                               "",
                               ShowMode::kMinimized};
  ASSERT_EQ(launcher_.requests.size(), 2u);
  EXPECT_EQ(launcher_.requests[0], expected);
  EXPECT_EQ(launcher_.requests[1].show, ShowMode::kNormal);
  EXPECT_EQ(korvel::testing::ReadSystemText(temp_ / "option.log"),
            "wget.exe --http-user=анна \"--http-passwd=********\" "
            "http://h/файл \"-PC:\\Загрузки ёжика\"\r\n");
  // "анна" in code page 1251.
  EXPECT_EQ(ReadFile(temp_ / "option.log").find("\xE0\xED\xED\xE0"), 21u);
  EXPECT_THAT(options().url.items(), ElementsAre("http://h/файл"));
}

// Each Start looks for wget.exe once, and runs the one that search found.
TEST_F(Win32ShellTest, AStartLooksForWgetExeOnceAndRunsTheOneFound) {
  shell_->FormCreate(std::nullopt);
  options().url.SetText("http://h/");
  wget_searches_ = 0;
  Click("btn_Start");
  wget_exe_ = "C:\\elsewhere\\wget.exe";
  Click("btn_Start");
  EXPECT_EQ(wget_searches_, 2);
  ASSERT_EQ(launcher_.requests.size(), 2u);
  EXPECT_EQ(launcher_.requests[0].program, kWgetExe);
  EXPECT_EQ(launcher_.requests[1].program, "C:\\elsewhere\\wget.exe");
  EXPECT_TRUE(messages_.shown.empty());
}

// Without wget.exe beside the program or on PATH, Start says so and
// neither remembers, nor writes, nor starts anything.
TEST_F(Win32ShellTest, WithoutWgetExeStartSaysSoAndDoesNothing) {
  shell_->FormCreate(std::nullopt);
  wget_exe_.reset();
  options().url.SetText("http://h/");
  options().save_command.SetChecked(true);
  Click("btn_Start");
  EXPECT_THAT(messages_.shown,
              ElementsAre(Shown{std::string(kWgetMissingMessage),
                                MessageIcon::kError}));
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_TRUE(options().url.items().empty());
  EXPECT_FALSE(fs::exists(temp_ / "option.log"));
}

// The system's Notepad with the bare name, in the current folder, whether
// the text is there or not: Notepad says so itself. The web items and the
// links open with the shell in the default browser, the mail item in the
// mail program.
TEST_F(Win32ShellTest, HelpTextsInNotepadAndLinksThroughTheShell) {
  Click("N1");
  Click("mnu_Wget");
  for (const char* item : {"Korvel1", "mnu_Net", "mnu_RusDocNet", "N2"}) {
    Click(item);
  }
  const auto open = [](std::string_view target) {
    return LaunchRequest{std::string(target), {}, "", ShowMode::kNormal};
  };
  const std::string notepad =
      platform::Narrow(platform::SystemNotepad().wstring());
  EXPECT_THAT(
      launcher_.requests,
      ElementsAre(LaunchRequest{notepad, {"readme.txt"}, "", ShowMode::kNormal},
                  LaunchRequest{notepad, {"wget.txt"}, "", ShowMode::kNormal},
                  open(kHomePage), open(kWgetPage), open(kRussianDocs),
                  open(kAuthorMail)));
  EXPECT_TRUE(messages_.shown.empty());
}

// A password sealed on Linux, or for another account: nothing is said at
// start; the Start that needs it says so and starts nothing, and the stored
// value goes back unchanged.
TEST_F(Win32ShellTest, APasswordSealedElsewhereIsKeptAsItWas) {
  const std::string foreign = "sealed:v2:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  WriteFile(files_.settings,
            "enable_http_passw=1\r\nhttp_passw=" + foreign + "\r\n");
  shell_->FormCreate(std::nullopt);
  EXPECT_TRUE(messages_.shown.empty());
  options().url.SetText("http://h/f");
  Click("SpeedButton1");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kError);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::HasSubstr("Пароль для HTTP: Пароль зашифрован ключом "
                                   "другой учётной записи или повреждён."));
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_EQ(options().http_passw.text(), "");
  window().Show();
  ASSERT_TRUE(window().Close());
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nhttp_passw=" + foreign + "\r\n"));
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nproxy_passw=sealed:dpapi:"));
}

// Sealed for this account: the start leaves it sealed; Start, the copy and
// the focus each unseal it; closing writes it back as stored.
TEST_F(Win32ShellTest, StartCopyAndFocusUnsealThePassword) {
  std::string sealed;
  ASSERT_EQ(sealer_.Seal("па роль", &sealed), std::nullopt);
  const std::string line = "\r\nhttp_passw=" + sealed + "\r\n";
  const std::function<void()> needs[] = {
      [this] { Click("SpeedButton1"); },
      [this] { Click("mnu_CopyCommand"); },
      [this] { options().http_passw.Enter(); },
  };
  for (const auto& need : needs) {
    WriteFile(files_.settings, "enable_http_passw=1" + line);
    shell_ = ShellWith(wget_);
    const std::string design = options().http_passw.text();
    shell_->FormCreate(std::nullopt);
    EXPECT_EQ(options().http_passw.text(), design);
    options().url.SetText("http://h/f");
    need();
    EXPECT_EQ(options().http_passw.text(), "па роль");
    EXPECT_TRUE(messages_.shown.empty());
    window().Show();
    ASSERT_TRUE(window().Close());
    EXPECT_THAT(ReadFile(files_.settings), ::testing::HasSubstr(line));
  }
}

// Look-alike letters and letters that code page 1251 lacks. A URL keeps
// them percent-encoded as UTF-8, as a browser sends them, so that "－e"
// never reaches wget as the option "-e" and a full-width quote never ends
// the argument; every other field shows "?" in their place. What the field
// holds is what wget's ANSI main receives and what the files keep, byte for
// byte.
struct HostileText {
  const char* what;
  const char* field;     // the control's name
  std::string entered;   // UTF-8, as typed, pasted or read
  std::string held;      // UTF-8, what the field holds
  std::string argument;  // wget's argument in code page 1251
  std::string file;      // the field's line in its file, code page 1251
};

const HostileText kHostileUrls[] = {
    {"full-width hyphen", "UrlEdit", "\uFF0Dehttp://h/", "%EF%BC%8Dehttp://h/",
     "%EF%BC%8Dehttp://h/", "%EF%BC%8Dehttp://h/"},
    {"full-width quotes around a blank", "UrlEdit", "http://h/\uFF02a b\uFF02",
     "http://h/%EF%BC%82a b%EF%BC%82", "http://h/%EF%BC%82a b%EF%BC%82",
     "http://h/%EF%BC%82a b%EF%BC%82"},
    {"full-width backslash", "UrlEdit", "http://h/a\uFF3C",
     "http://h/a%EF%BC%BC", "http://h/a%EF%BC%BC", "http://h/a%EF%BC%BC"},
    {"full-width ampersand", "UrlEdit", "http://h/?a=1\uFF06b=2",
     "http://h/?a=1%EF%BC%86b=2", "http://h/?a=1%EF%BC%86b=2",
     "http://h/?a=1%EF%BC%86b=2"},
    {"CJK", "UrlEdit", "http://h/\u6587\u4EF6.zip",
     "http://h/%E6%96%87%E4%BB%B6.zip", "http://h/%E6%96%87%E4%BB%B6.zip",
     "http://h/%E6%96%87%E4%BB%B6.zip"},
    {"Greek", "UrlEdit", "http://h/\u03B1\u03B2", "http://h/%CE%B1%CE%B2",
     "http://h/%CE%B1%CE%B2", "http://h/%CE%B1%CE%B2"},
    {"an emoji", "UrlEdit", "http://h/\U0001F600", "http://h/%F0%9F%98%80",
     "http://h/%F0%9F%98%80", "http://h/%F0%9F%98%80"},
    {"Cyrillic, which the code page holds", "UrlEdit", "http://h/ёж",
     "http://h/ёж", "http://h/\xB8\xE6", "http://h/\xB8\xE6"},
};

const HostileText kHostileFields[] = {
    {"full-width hyphen in the user agent", "Edit4", "\uFF0De x", "?e x",
     "-U?e x", "name_user_agent=?e x"},
    {"full-width quote in the login", "Edit3", "a\uFF02b", "a?b",
     "--http-user=a?b", "http_login=a?b"},
    {"Greek in the password", "MaskEdit2", "\u03C0ass", "?ass",
     "--http-passwd=?ass", ""},
    {"full-width backslash and ampersand in the types", "Edit5",
     "a\uFF3Cb\uFF06", "a?b?", "-Aa?b?", "string_only_types=a?b?"},
    {"CJK in the folder", "ComboBox1", "C:\\\u6587\u4EF6", "C:\\??", "-PC:\\??",
     "C:\\??"},
    {"Greek and an emoji in the folder", "ComboBox1", "C:\\\u03B1\U0001F600ё",
     "C:\\??ё", "-PC:\\??\xB8", "C:\\??\xB8"},
};

// Every way a URL enters its field: typed, pasted, dropped as a text or a
// URI list, the command-line argument, an item of a history file that an
// earlier Korvel wrote in UTF-8.
TEST_F(Win32ShellTest, AUrlHoldsOnlyTheCodePageWhicheverWayItEnters) {
  for (const HostileText& c : kHostileUrls) {
    SCOPED_TRACE(c.what);
    WriteFile(files_.url_history,
              std::string(platform::kUtf8Mark) + c.entered + "\r\n");
    shell_->FormCreate(c.entered);
    EXPECT_EQ(options().url.text(), c.held) << "argument";
    ASSERT_EQ(options().url.items().size(), 1u);
    EXPECT_EQ(options().url.items()[0], c.held) << "history file";
    options().url.SetText("");
    options().url.PickItem(0);
    EXPECT_EQ(options().url.text(), c.held) << "history item";
    options().url.SetText(c.entered);
    EXPECT_EQ(options().url.text(), c.held) << "typed";
    clipboard_.text = c.entered + "\r\nsecond line";
    shell_->PasteUrl();
    EXPECT_EQ(options().url.text(), c.held) << "pasted";
    shell_->DropUrl({.uri_list = c.entered + "\r\n", .text = {}});
    EXPECT_EQ(options().url.text(), c.held) << "dropped URI";
    shell_->DropUrl({.uri_list = {}, .text = c.entered});
    EXPECT_EQ(options().url.text(), c.held) << "dropped text";
  }
}

// The rig with the shell's real service and the recording wget.exe on
// PATH, whose ANSI main shows what wget receives.
class Win32ShellWgetTest : public Win32ShellTest {
 protected:
  Win32ShellWgetTest() {
    fs::create_directory(temp_ / "tools");
    fs::copy_file(KORVEL_RECORDING_WGET, temp_ / "tools" / "wget.exe");
    shell_ = ShellWith(real_wget_);
    shell_->FormCreate(std::nullopt);
  }

  // Starts wget and returns its arguments as its ANSI main received them.
  std::vector<std::string> StartWget() {
    Click("btn_Start");
    EXPECT_TRUE(messages_.shown.empty());
    const auto run = runs_.Next();
    return run ? run->ansi_arguments : std::vector<std::string>{};
  }

  platform::ShellLauncher shell_launcher_;
  platform::ShellWgetStarter real_wget_{shell_launcher_};
  korvel::testing::ScopedEnvironment path_{
      "PATH", platform::Narrow((temp_ / "tools").wstring())};
  korvel::testing::RecordedWgetRuns runs_{temp_ / "tools"};
};

TEST_F(Win32ShellWgetTest, WgetAndTheFilesGetExactlyWhatTheUrlFieldHolds) {
  options().run_wget_minimize.SetChecked(false);
  options().save_command.SetChecked(true);
  std::string history;
  for (const HostileText& c : kHostileUrls) {
    SCOPED_TRACE(c.what);
    options().url.SetText(c.entered);
    EXPECT_EQ(options().url.text(), c.held);
    EXPECT_THAT(StartWget(), ElementsAre(c.argument));
    const std::string quoted =
        c.held.find(' ') == std::string::npos ? c.file : "\"" + c.file + "\"";
    EXPECT_EQ(ReadFile(temp_ / "option.log"), "wget.exe " + quoted + "\r\n");
    history = c.file + "\r\n" + history;
  }
  window().Show();
  ASSERT_TRUE(window().Close());
  EXPECT_EQ(ReadFile(files_.url_history), history);
}

// A wget.exe that is Wget2, as its --version tells: the window greys what
// Wget2 lacks, with the reason in the hint; Start hands it the options in
// Wget2's spelling and logs that command; an ftp:// URL is refused.
TEST_F(Win32ShellWgetTest, WithWget2TheWindowAndStartFollowIt) {
  WriteFile(temp_ / "tools" / "wget-version.txt",
            "GNU Wget2 2.1.0 - multithreaded metalink/file/website "
            "downloader\r\n");
  platform::ShellWgetStarter wget2(shell_launcher_);
  shell_ = ShellWith(wget2);
  shell_->FormCreate(std::nullopt);
  // Asking runs wget.exe: not before the page of its options shows.
  const controls::Control* page =
      &window().Get<controls::Control>("CheckBox16");
  while (page->kind() != controls::Kind::kPage) page = page->parent();
  auto& notebook = window().Get<controls::TabbedNotebook>("TabbedNotebook1");
  const auto& pages = notebook.children();
  notebook.SetPageIndex(
      static_cast<std::size_t>(std::ranges::find(pages, page) - pages.begin()));
  for (const char* name : {"CheckBox16", "CheckBox18", "CheckBox19"}) {
    const auto& box = window().Get<controls::Control>(name);
    EXPECT_FALSE(box.enabled()) << name;
    EXPECT_EQ(box.hint(), kLeftOutByWget2Hint) << name;
  }
  options().run_wget_minimize.SetChecked(false);
  options().save_command.SetChecked(true);
  options().url.SetText("http://h/f");
  options().def_proxy.SetChecked(false);
  options().ignore_context_lenght.SetChecked(true);
  options().enable_http_passw.SetChecked(true);
  options().http_login.SetText("anna");
  options().http_passw.SetText("pa role");
  options().url.SetText("ftp://h/f");
  Click("btn_Start");
  EXPECT_THAT(messages_.shown, ElementsAre(Shown{std::string(kNoFtpMessage),
                                                 MessageIcon::kError}));
  messages_.shown.clear();

  // The next run is the next Start's.
  options().url.SetText("http://h/f");
  EXPECT_THAT(StartWget(),
              ElementsAre("--no-proxy", "--http-user=anna",
                          "--http-password=pa role", "http://h/f"));
  EXPECT_EQ(ReadFile(temp_ / "option.log"),
            "wget --no-proxy --http-user=anna \"--http-password=********\" "
            "http://h/f\r\n");
}

TEST_F(Win32ShellWgetTest, OtherFieldsShowAQuestionMarkForWhatTheyCannotHold) {
  options().run_wget_minimize.SetChecked(false);
  options().url.SetText("http://h/");
  options().downdir.SetChecked(true);
  options().only_types.SetChecked(true);
  options().user_agent.SetChecked(true);
  options().enable_http_passw.SetChecked(true);
  for (const HostileText& c : kHostileFields) {
    SCOPED_TRACE(c.what);
    auto& field = window().Get<controls::Edit>(c.field);
    field.SetText(c.entered);
    EXPECT_EQ(field.text(), c.held);
    EXPECT_THAT(StartWget(), ::testing::Contains(c.argument));
    window().Show();
    ASSERT_TRUE(window().Close());
    if (c.file.empty()) continue;  // sealed
    const bool folder = std::string_view(c.field) == "ComboBox1";
    EXPECT_THAT(ReadFile(folder ? files_.folder_history : files_.settings),
                ::testing::HasSubstr(folder ? c.file + "\r\n"
                                            : "\r\n" + c.file + "\r\n"));
  }
}

// Runs one line with cmd.exe /c, as a user who pasted it into a console
// would, and waits for it.
DWORD RunInCmd(const std::string& line) {
  std::wstring command_line = L"cmd.exe /c " + platform::Widen(line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
    return GetLastError();
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return code;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
    end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// "Копировать команду": cmd.exe runs the copied lines, and the recording
// wget.exe gets exactly the arguments Korvel's own start would give it, but
// that it asks for the HTTP or the URL's password and the proxy password is
// left to the user in a remark.
using korvel::testing::CopyCommandRow;

class Win32CopyCommandTest
    : public Win32ShellTest,
      public ::testing::WithParamInterface<CopyCommandRow> {
 protected:
  Win32CopyCommandTest() {
    fs::create_directory(temp_ / "tools");
    fs::copy_file(KORVEL_RECORDING_WGET, temp_ / "tools" / "wget.exe");
  }
  korvel::testing::ScopedEnvironment path_{
      "PATH",
      platform::Narrow((temp_ / "tools").wstring()) + ";C:\\windows\\system32"};
  // Windows' cmd.exe expands variables before it takes the carets away, so
  // an escaped "%NAME%" stays as written whether NAME is set or not. Wine's
  // takes the carets away first, and would expand it: the cases name only
  // a variable that is not set.
  korvel::testing::ScopedEnvironment unset_{"KORVEL_NOT_SET", std::nullopt};
};

TEST_P(Win32CopyCommandTest, CmdRunsWgetWithTheComposedArguments) {
  shell_->FormCreate(std::nullopt);
  GetParam().set(options());
  Click("mnu_CopyCommand");
  ASSERT_TRUE(clipboard_.text);
  const std::string copied = *clipboard_.text;
  EXPECT_EQ(copied.find("s3cret"), std::string::npos) << copied;
  const std::vector<std::string> lines = Lines(copied);
  const bool remark = GetParam().proxy_password_left_out;
  ASSERT_EQ(lines.size(), remark ? 2u : 1u) << copied;
  if (remark) {
    EXPECT_EQ(lines[1], kProxyPasswordLeftOutRemark);
  }
  for (const std::string& line : lines) EXPECT_EQ(RunInCmd(line), 0u) << line;

  const std::string runs = ReadFile(temp_ / "tools" / "wget-runs.txt");
  const std::vector<std::string> record = Lines(runs);
  ASSERT_EQ(record.size(), 4u) << runs;
  std::vector<std::string> arguments = platform::SplitArguments(record[0]);
  ASSERT_FALSE(arguments.empty());
  EXPECT_EQ(arguments[0], "wget.exe");
  arguments.erase(arguments.begin());
  EXPECT_EQ(arguments, GetParam().wget_gets) << record[0];
  // Nothing else happened: no history, no command log, no wget started.
  EXPECT_TRUE(options().url.items().empty());
  EXPECT_FALSE(fs::exists(temp_ / "option.log"));
  EXPECT_TRUE(launcher_.requests.empty());
}

// What cmd.exe and the C runtime would act on, escaped.
INSTANTIATE_TEST_SUITE_P(
    Characters, Win32CopyCommandTest,
    ::testing::Values(CopyCommandRow{
        "every_kind_of_character",
        [](core::OptionSet& o) {
          o.url.SetText(
              "http://h/a b?x=1&y=\"2\"|more<in>out^%KORVEL_NOT_SET%%20%%");
          o.download_folder.SetText("C:\\my dl\\Загрузки & (1)\\");
          o.user_agent.SetChecked(true);
          o.name_user_agent.SetText("Agent \"q\" \\ * %KORVEL_NOT_SET%");
          o.user_connects_number.SetChecked(true);
          o.save_command.SetChecked(true);
        },
        {"-t300", "-UAgent \"q\" \\ * %KORVEL_NOT_SET%",
         "http://h/a b?x=1&y=\"2\"|more<in>out^%KORVEL_NOT_SET%%20%%",
         "-PC:\\my dl\\Загрузки & (1)\\"}}),
    korvel::testing::CopyCommandRowName);

INSTANTIATE_TEST_SUITE_P(
    Logins, Win32CopyCommandTest,
    ::testing::ValuesIn(korvel::testing::CopiedLoginRows()),
    korvel::testing::CopyCommandRowName);

}  // namespace
}  // namespace korvel::ui
