// SPDX-License-Identifier: GPL-3.0-or-later
// The shell as the Windows program puts it together: wget and every
// document through the shell's service (recorded here), files in the ANSI
// code page 1251, passwords sealed by the system's data protection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doubles.h"
#include "platform/win32_folders.h"
#include "platform/win32_wget_starter.h"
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
  Win32ShellTest() {
    ShellServices services{messages_, launcher_, clipboard_, picker_,
                           wget_,     sealer_,   folders_,   files_};
    shell_ = std::make_unique<Shell>(std::move(services));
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
  platform::ShellWgetStarter wget_{launcher_};
  korvel::testing::TestSealer sealer_{{}};
  platform::Win32Folders folders_;
  std::unique_ptr<Shell> shell_;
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
// masked, then the shell runs "wget" with the parameter text, passwords as
// typed, in the current folder, minimized without the focus or normally.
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
  const LaunchRequest expected{"wget",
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

// Notepad with the bare name, in the current folder, whether the text is
// there or not: Notepad says so itself. The web items and the links open
// with the shell in the default browser, the mail item in the mail program.
TEST_F(Win32ShellTest, HelpTextsInNotepadAndLinksThroughTheShell) {
  Click("N1");
  Click("mnu_Wget");
  for (const char* item : {"Korvel1", "mnu_Net", "mnu_RusDocNet", "N2"}) {
    Click(item);
  }
  const auto open = [](std::string_view target) {
    return LaunchRequest{std::string(target), {}, "", ShowMode::kNormal};
  };
  EXPECT_THAT(
      launcher_.requests,
      ElementsAre(
          LaunchRequest{"notepad", {"readme.txt"}, "", ShowMode::kNormal},
          LaunchRequest{"notepad", {"wget.txt"}, "", ShowMode::kNormal},
          open(kHomePage), open(kWgetPage), open(kRussianDocs),
          open(kAuthorMail)));
  EXPECT_TRUE(messages_.shown.empty());
}

// A password sealed on Linux, or for another account: the field keeps its
// text, one message says so, and the stored value goes back unchanged.
TEST_F(Win32ShellTest, APasswordSealedElsewhereIsKeptAsItWas) {
  const std::string foreign = "sealed:v2:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  WriteFile(files_.settings, "http_passw=" + foreign + "\r\n");
  const std::string design = options().http_passw.text();
  shell_->FormCreate(std::nullopt);
  EXPECT_EQ(options().http_passw.text(), design);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kError);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::HasSubstr("Пароль для HTTP: Пароль зашифрован ключом "
                                   "другой учётной записи или повреждён."));
  window().Show();
  ASSERT_TRUE(window().Close());
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nhttp_passw=" + foreign + "\r\n"));
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nproxy_passw=sealed:dpapi:"));
}

}  // namespace
}  // namespace korvel::ui
