// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/notebook.h"
#include "controls/text.h"
#include "copy_command_rows.h"
#include "doubles.h"
#include "platform/posix/folders.h"
#include "platform/posix/seal.h"
#include "platform/posix/wget_starter.h"
#include "test_support.h"
#include "ui/messages.h"
#include "window_state.h"

namespace korvel::ui {
namespace {

namespace fs = std::filesystem;
using korvel::testing::CurrentDirectory;
using korvel::testing::ReadFile;
using korvel::testing::TempDir;
using korvel::testing::WriteFile;
using platform::MessageIcon;
using ::testing::ElementsAre;
using Shown = korvel::testing::RecordingMessageBoxes::Shown;

// A shell over files in a temporary folder, with recording desktop services.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest()
      : here_(fs::canonical(temp_.path())),
        files_{temp_ / "config/korvel.ini", temp_ / "state/urlcache.vss",
               temp_ / "state/dircache.vss", false},
        cwd_(here_) {}

  Shell& shell(platform::Files file_layer = {}) {
    if (!shell_) {
      ShellServices services{messages_, launcher_, clipboard_,
                             picker_,   wget_,     sealer_,
                             folders_,  files_,    std::move(file_layer)};
      services.help_folders = help_folders_;
      shell_ = std::make_unique<Shell>(std::move(services));
    }
    return *shell_;
  }
  core::OptionSet& options() { return shell().main_window().options(); }
  controls::Form& window() { return shell().main_window().form(); }
  void Click(const char* name) {
    window().Get<controls::Control>(name).Click();
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> opened;
    for (const auto& request : launcher_.requests) {
      EXPECT_EQ(request.program, "xdg-open");
      opened.insert(opened.end(), request.arguments.begin(),
                    request.arguments.end());
    }
    return opened;
  }
  void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
  }

  TempDir temp_;
  fs::path here_;
  platform::ProgramFiles files_;
  CurrentDirectory cwd_;
  korvel::testing::RecordingMessageBoxes messages_;
  korvel::testing::RecordingLauncher launcher_;
  korvel::testing::FakeClipboard clipboard_;
  korvel::testing::RecordingFilePicker picker_;
  // Every program the starter looks up, by name, each found as the system
  // finds it.
  std::vector<std::string> looked_up_;
  platform::PosixWgetStarter wget_{launcher_, [this](std::string_view name) {
                                     looked_up_.emplace_back(name);
                                     return platform::FindProgram(name);
                                   }};
  platform::SodiumSealer sealer_{temp_ / "data/seal.key"};
  platform::PosixFolders folders_;
  std::vector<fs::path> help_folders_;
  std::unique_ptr<Shell> shell_;
};

TEST_F(ShellTest, WithoutAnyFileTheWindowOpensInItsDesignState) {
  shell().FormCreate(std::nullopt);
  korvel::ui::testing::ExpectState(window(),
                                   korvel::ui::testing::DesignSwitches());
  EXPECT_EQ(options().url.text(), "http://");
  EXPECT_EQ(options().download_folder.text(), "[текущая]");
  EXPECT_TRUE(options().url.items().empty());
  EXPECT_TRUE(options().download_folder.items().empty());
  EXPECT_EQ(shell().url_history_limit(), 25u);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ShellTest, TakesSettingsHistoriesFolderAndUrlArgumentInOrder) {
  Write(files_.settings,
        "num_of_saved_links=150\r\nsave_command=1\r\nshow_hint=0\r\n");
  Write(files_.url_history, "http://a/\r\nhttp://b/\r\n");
  Write(files_.folder_history, "/srv/dl\n[текущая]\n");
  shell().FormCreate("http://example.org/a b");
  EXPECT_EQ(shell().url_history_limit(), 150u);
  EXPECT_THAT(options().url.items(), ElementsAre("http://a/", "http://b/"));
  EXPECT_EQ(options().url.text(), "http://example.org/a b");
  EXPECT_EQ(options().download_folder.text(), "/srv/dl");
  EXPECT_TRUE(options().commandstring_file.enabled());
  EXPECT_EQ(options().commandstring_file.colour(), controls::Colour::clWindow);
  EXPECT_FALSE(window().show_hint());
}

TEST_F(ShellTest, TakesTheFirstLineOfTheUrlArgument) {
  shell().FormCreate("http://a/\r\nhttp://b/");
  EXPECT_EQ(options().url.text(), "http://a/");
}

TEST_F(ShellTest, EmptyNewestFolderOrNoArgumentKeepTheTexts) {
  Write(files_.folder_history, "\r\n/srv/dl\r\n");
  shell().FormCreate(std::string());
  EXPECT_EQ(options().download_folder.text(), "[текущая]");
  EXPECT_EQ(options().url.text(), "http://");
}

// One of the program's files exists but cannot be read: the error is shown,
// window creation goes on with everything else, and closing leaves that file
// as it was, since the window never held its content.
struct UnreadableCase {
  const char* name;
  fs::path platform::ProgramFiles::*file;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableFileTest
    : public ShellTest,
      public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsReportedKeptAndTheRestGoesOn) {
  const std::string settings = "save_window_pos=1\r\nrecurse=7\r\n";
  const std::string urls = "http://old/\r\n";
  const std::string folders = "/srv/old\r\n";
  Write(files_.settings, settings);
  Write(files_.url_history, urls);
  Write(files_.folder_history, folders);
  const fs::path unreadable = files_.*GetParam().file;
  shell(platform::Files([unreadable](platform::FileStep step,
                                     const fs::path& path) {
    return step == platform::FileStep::kRead && path == unreadable ? EIO : 0;
  })).FormCreate("http://arg/");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::StartsWith("Cannot open file " + unreadable.string()));
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(options().url.text(), "http://arg/");
  EXPECT_EQ(shell().url_history_limit(), 25u);
  const bool settings_read = unreadable != files_.settings;
  EXPECT_EQ(options().recurse.text(), settings_read ? "7" : "5");
  EXPECT_EQ(options().url.items().size(),
            unreadable == files_.url_history ? 0u : 1u);
  EXPECT_EQ(options().download_folder.text(),
            unreadable == files_.folder_history ? "[текущая]" : "/srv/old");

  window().Show();
  options().download_folder.SetText("/srv/new");
  Click("SpeedButton1");
  ASSERT_TRUE(window().Close());
  const auto kept_or = [&](const fs::path& file, const std::string& old,
                           const std::string& written) {
    return file == unreadable ? old : written;
  };
  EXPECT_EQ(
      ReadFile(files_.url_history),
      kept_or(files_.url_history, urls, "http://arg/\r\nhttp://old/\r\n"));
  EXPECT_EQ(
      ReadFile(files_.folder_history),
      kept_or(files_.folder_history, folders, "/srv/new\r\n/srv/old\r\n"));
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr(
                  kept_or(files_.settings, settings, "\r\nrecurse=7\r\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"Settings", &platform::ProgramFiles::settings},
        UnreadableCase{"UrlHistory", &platform::ProgramFiles::url_history},
        UnreadableCase{"FolderHistory",
                       &platform::ProgramFiles::folder_history}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShellTest, AnUnreadableSettingsFileSavedOnPurposeIsReplacedAtClose) {
  Write(files_.settings, "recurse=7\r\n");
  const fs::path settings = files_.settings;
  shell(platform::Files([settings](platform::FileStep step,
                                   const fs::path& path) {
    return step == platform::FileStep::kRead && path == settings ? EIO : 0;
  })).FormCreate(std::nullopt);
  window().Show();
  options().recurse.SetValue(9);
  Click("mnu_SaveOpt");
  EXPECT_THAT(ReadFile(settings), ::testing::HasSubstr("\r\nrecurse=9\r\n"));
  options().recurse.SetValue(11);
  ASSERT_TRUE(window().Close());
  EXPECT_THAT(ReadFile(settings), ::testing::HasSubstr("\r\nrecurse=11\r\n"));
}

// Something other than a file in a history's place is no file: window
// creation goes on without a word; writing over it at close fails.
struct NotAFileCase {
  std::string name;
  bool url_history;  // else the folder history
  std::function<void(const fs::path&)> make;
  std::string reason;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class NotAFileTest : public ShellTest,
                     public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileTest, CountsAsNoFileAndIsNotWrittenOver) {
  const fs::path place =
      GetParam().url_history ? files_.url_history : files_.folder_history;
  const fs::path other =
      GetParam().url_history ? files_.folder_history : files_.url_history;
  fs::create_directories(place.parent_path());
  GetParam().make(place);
  Write(other, "/srv/dl\r\n");
  shell().FormCreate("http://arg/");
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(options().url.text(), "http://arg/");
  EXPECT_EQ(shell().url_history_limit(), 25u);
  EXPECT_EQ((GetParam().url_history ? options().download_folder : options().url)
                .items(),
            std::vector<std::string>{"/srv/dl"});

  window().Show();
  EXPECT_FALSE(window().Close());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "Cannot create file " + place.string() +
                                         " (" + GetParam().reason + ").");
  EXPECT_FALSE(fs::is_regular_file(place));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAFileTest,
    ::testing::Values(
        NotAFileCase{"folder_for_urls", true,
                     [](const fs::path& p) { fs::create_directory(p); },
                     "Is a directory"},
        NotAFileCase{"fifo_for_urls", true, korvel::testing::MakeFifo,
                     "Not a regular file"},
        NotAFileCase{"folder_for_folders", false,
                     [](const fs::path& p) { fs::create_directory(p); },
                     "Is a directory"},
        NotAFileCase{"fifo_for_folders", false, korvel::testing::MakeFifo,
                     "Not a regular file"},
        NotAFileCase{
            "dev_zero_for_folders", false,
            [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
            "Not a regular file"}),
    [](const auto& row) { return row.param.name; });

TEST_F(ShellTest, TheUrlHistoryIsSavedWithoutPasswords) {
  // As an earlier version left it.
  Write(files_.url_history, "ftp://old:s3cret@h/\r\nhttp://a/\r\n");
  shell().FormCreate("http://user:pa%20ss@example.org/f");
  EXPECT_THAT(options().url.items(), ElementsAre("ftp://old@h/", "http://a/"));
  EXPECT_EQ(options().url.text(), "http://user:pa%20ss@example.org/f");
  EXPECT_TRUE(shell().FormCloseQuery());
  EXPECT_EQ(ReadFile(files_.url_history), "ftp://old@h/\r\nhttp://a/\r\n");
}

TEST_F(ShellTest, ClosingSavesHistoriesAndSettingsInTheXdgPlaces) {
  shell().FormCreate(std::nullopt);
  window().Show();
  options().url.SetText("http://example.org/f");
  options().download_folder.SetText("/srv/dl");
  Click("SpeedButton1");
  EXPECT_TRUE(window().Close());
  EXPECT_EQ(ReadFile(files_.url_history), "http://example.org/f\r\n");
  EXPECT_EQ(ReadFile(files_.folder_history), "/srv/dl\r\n");
  EXPECT_THAT(
      ReadFile(files_.settings),
      ::testing::StartsWith("; Configuration File for Korvel v.1.0b\r\n"));
}

// The shell finds the downloader once for a Start, and that program is the
// one checked and run: nothing searches PATH for it anew in between.
TEST_F(ShellTest, AStartFindsTheDownloaderOnceAndRunsTheProgramFound) {
  shell().FormCreate(std::nullopt);
  options().url.SetText("http://h/f");
  looked_up_.clear();
  Click("SpeedButton1");
  EXPECT_THAT(looked_up_,
              ::testing::Contains(::testing::AnyOf("wget", "wget2")).Times(1));
  const auto wget = platform::FindProgram("wget");
  ASSERT_TRUE(wget);
  ASSERT_EQ(launcher_.requests.size(), 1u);
  std::vector<std::string> command = launcher_.requests[0].arguments;
  command.insert(command.begin(), launcher_.requests[0].program);
  EXPECT_THAT(command, ::testing::Contains(wget->string()));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ShellTest, WithoutSaveLinksAndSaveOptionsOnlyTheFolderHistoryIsWritten) {
  Write(files_.url_history, "http://old/\r\n");
  shell().FormCreate(std::nullopt);
  Click("CheckBox21");
  Click("CheckBox20");
  Click("SpeedButton1");
  EXPECT_TRUE(shell().FormCloseQuery());
  EXPECT_EQ(ReadFile(files_.url_history), "http://old/\r\n");
  EXPECT_EQ(ReadFile(files_.folder_history), "[текущая]\r\n");
  EXPECT_FALSE(fs::exists(files_.settings));
}

TEST_F(ShellTest, AHistoryThatCannotBeWrittenKeepsTheWindowOpen) {
  Write(temp_ / "state", "a file where the folder should be");
  shell().FormCreate(std::nullopt);
  window().Show();
  EXPECT_FALSE(window().Close());
  EXPECT_TRUE(window().visible());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::StartsWith("Cannot create file " +
                                    files_.url_history.string()));
  EXPECT_FALSE(fs::exists(files_.settings)) << "the steps after it are skipped";

  fs::remove(temp_ / "state");
  EXPECT_TRUE(window().Close());
  EXPECT_TRUE(fs::exists(files_.folder_history));
  EXPECT_TRUE(fs::exists(files_.settings));
}

TEST_F(ShellTest, SaveOptionsWritesAtOnceAndReportsErrors) {
  shell().FormCreate(std::nullopt);
  Click("CheckBox20");  // not saved at exit; the menu item writes anyway
  Click("mnu_SaveOpt");
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nsave_options=0\r\n"));
  fs::remove(files_.settings);
  fs::create_directory(files_.settings);
  Click("mnu_SaveOpt");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_THAT(
      messages_.shown[0].text,
      ::testing::StartsWith("Cannot create file " + files_.settings.string()));
}

TEST_F(ShellTest, IntegrationItemsShowTheNoticeOnly) {
  for (const char* item : {"mnu_IEadd", "mnu_HideContext", "mnu_IEremove"}) {
    Click(item);
  }
  const Shown notice{std::string(kIntegrationNotice), MessageIcon::kNone};
  EXPECT_THAT(messages_.shown, ElementsAre(notice, notice, notice));
  EXPECT_TRUE(launcher_.requests.empty());
}

TEST_F(ShellTest, WebItemsAndAboutLinksOpenTheirAddresses) {
  for (const char* item : {"Korvel1", "mnu_Net", "mnu_RusDocNet", "N2"}) {
    Click(item);
  }
  shell().about_box().form().Get<controls::Control>("Label2").Click();
  shell().about_box().form().Get<controls::Control>("Label3").Click();
  EXPECT_THAT(
      Opened(),
      ElementsAre("https://korvel.example.org/", "https://wget.example.org/",
                  "https://korvel.example.org/docs/wget/",
                  "mailto:authors@korvel.example.org",
                  "https://korvel.example.org/", "https://www.example.org/"));
}

TEST_F(ShellTest, AboutItemShowsOneBox) {
  Click("mnu_About");
  Click("mnu_About");
  EXPECT_TRUE(shell().about_box().form().visible());
}

TEST_F(ShellTest, HelpTextsAreOpenedFromTheCurrentFolder) {
  WriteFile(here_ / "readme.txt", "readme");
  WriteFile(here_ / "wget.txt", "wget");
  fs::create_directory(here_ / "moved");
  WriteFile(here_ / "moved" / "readme.txt", "readme");
  Click("N1");
  Click("mnu_Wget");
  ASSERT_FALSE(platform::PosixFolders().ChangeTo((here_ / "moved").string()));
  Click("N1");
  Click("mnu_Wget");
  EXPECT_THAT(Opened(), ElementsAre((here_ / "readme.txt").string(),
                                    (here_ / "wget.txt").string(),
                                    (here_ / "moved/readme.txt").string()));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::StartsWith("Cannot open file " +
                                    (here_ / "moved/wget.txt").string()));
}

// Which of the three places hold readme.txt, and which one "Инструкции"
// opens: the current folder, the portable folder, the installed folder.
struct HelpPlacesCase {
  const char* name;
  bool here, portable, installed;
  const char* opened;  // folder below the test's folder; null: none found
};

class HelpPlacesTest : public ShellTest,
                       public ::testing::WithParamInterface<HelpPlacesCase> {};

TEST_P(HelpPlacesTest, TheCurrentFolderComesFirstThenTheProgramsCopies) {
  const HelpPlacesCase& row = GetParam();
  fs::create_directories(here_ / "work");
  help_folders_ = {here_ / "portable", here_ / "share/korvel"};
  const auto place = [&](bool present, const fs::path& folder) {
    if (present) Write(folder / "readme.txt", "readme");
  };
  place(row.here, here_ / "work");
  place(row.portable, help_folders_[0]);
  place(row.installed, help_folders_[1]);
  ASSERT_FALSE(platform::PosixFolders().ChangeTo((here_ / "work").string()));
  Click("N1");
  if (row.opened) {
    EXPECT_THAT(Opened(),
                ElementsAre((here_ / row.opened / "readme.txt").string()));
    EXPECT_TRUE(messages_.shown.empty());
  } else {
    EXPECT_TRUE(Opened().empty());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_THAT(messages_.shown[0].text,
                ::testing::StartsWith("Cannot open file " +
                                      (here_ / "work/readme.txt").string()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, HelpPlacesTest,
    ::testing::Values(
        HelpPlacesCase{"Everywhere", true, true, true, "work"},
        HelpPlacesCase{"OnlyHere", true, false, false, "work"},
        HelpPlacesCase{"PortableAndInstalled", false, true, true, "portable"},
        HelpPlacesCase{"OnlyInstalled", false, false, true, "share/korvel"},
        HelpPlacesCase{"Nowhere", false, false, false, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// Only a regular file is a help text: nothing else is handed to the desktop
// to open, nor waited on.
TEST_F(ShellTest, AFifoOrADeviceInPlaceOfAHelpTextIsPassedOver) {
  help_folders_ = {here_ / "share/korvel"};
  Write(here_ / "share/korvel/readme.txt", "readme");
  Write(here_ / "share/korvel/wget.txt", "wget");
  korvel::testing::MakeFifo(here_ / "readme.txt");
  fs::create_symlink("/dev/zero", here_ / "wget.txt");
  Click("N1");
  Click("mnu_Wget");
  EXPECT_THAT(Opened(),
              ElementsAre((here_ / "share/korvel/readme.txt").string(),
                          (here_ / "share/korvel/wget.txt").string()));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ShellTest, AFailedOpeningIsReported) {
  launcher_.result =
      platform::SystemError(platform::Operation::kRun, "xdg-open", ENOENT);
  Click("Korvel1");
  EXPECT_THAT(
      messages_.shown,
      ElementsAre(Shown{"Cannot run xdg-open (No such file or directory).",
                        MessageIcon::kError}));
}

TEST_F(ShellTest, UrlListPickerActsOnlyWhileTheBoxIsChecked) {
  picker_.answer = "/home/u/links.txt";
  Click("Button2");
  EXPECT_TRUE(picker_.filters.empty());
  Click("CheckBox17");
  Click("Button2");
  EXPECT_THAT(picker_.filters, ElementsAre("Все файлы|*.*"));
  EXPECT_EQ(options().file_with_links.text(), "/home/u/links.txt");
  picker_.answer.reset();
  Click("Button2");
  EXPECT_EQ(options().file_with_links.text(), "/home/u/links.txt");
}

// What the paste button makes of the clipboard: its first line, blanks
// kept; no text at all empties the URL.
struct PasteCase {
  const char* name;
  std::optional<std::string> clipboard;
  const char* url;
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PasteTest : public ShellTest,
                  public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, TakesTheFirstLineOfTheClipboardText) {
  options().url.SetText("http://before/");
  clipboard_.text = GetParam().clipboard;
  Click("BitBtn1");
  EXPECT_EQ(options().url.text(), GetParam().url);
  EXPECT_TRUE(options().url.items().empty()) << "the history waits for Start";
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTest,
    ::testing::Values(PasteCase{"Unchanged", " http://example.org/x \t",
                                " http://example.org/x \t"},
                      PasteCase{"CrLf", "http://a/ \r\nhttp://b/\r\n",
                                "http://a/ "},
                      PasteCase{"Lf", "http://a/\nhttp://b/", "http://a/"},
                      PasteCase{"LoneCr", "http://a/\rhttp://b/", "http://a/"},
                      PasteCase{"LeadingLineBreak", "\nhttp://a/", ""},
                      PasteCase{"NoText", std::nullopt, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// "Копировать команду": what a shell makes of the copied text reaches wget
// as Korvel's own start would give it, but that wget asks for the HTTP or
// the URL's password and the proxy password is left to the user.
using korvel::testing::CopyCommandRow;

class CopyCommandTest : public ShellTest,
                        public ::testing::WithParamInterface<CopyCommandRow> {};

TEST_P(CopyCommandTest, AShellRunsWgetWithTheComposedArguments) {
  GetParam().set(options());
  Click("mnu_CopyCommand");
  ASSERT_TRUE(clipboard_.text);
  const std::string copied = *clipboard_.text;
  EXPECT_EQ(copied.find("s3cret"), std::string::npos) << copied;
  EXPECT_EQ(copied.ends_with("\n" + std::string(kProxyPasswordLeftOutComment)),
            GetParam().proxy_password_left_out)
      << copied;

  fs::create_directory(here_ / "bin");
  const korvel::testing::RecordingProgram wget(here_ / "bin" / "wget");
  const auto ran = korvel::testing::RunProcess(
      {"/bin/sh", "-c", copied}, here_, {"PATH=" + (here_ / "bin").string()});
  EXPECT_EQ(ran.exit_code, 0) << ran.output;
  EXPECT_EQ(wget.Arguments(), GetParam().wget_gets);
  // Nothing else happened: no history, no command log, no wget started.
  EXPECT_TRUE(options().url.items().empty());
  EXPECT_FALSE(fs::exists(here_ / "option.log"));
  EXPECT_TRUE(launcher_.requests.empty());
}

// What a POSIX shell would act on, quoted.
INSTANTIATE_TEST_SUITE_P(
    Characters, CopyCommandTest,
    ::testing::Values(CopyCommandRow{
        "every_kind_of_character",
        [](core::OptionSet& o) {
          o.url.SetText("http://h/a b?x=1&y='2';$HOME");
          o.download_folder.SetText("/tmp/my dl/Загрузки `id`");
          o.user_agent.SetChecked(true);
          o.name_user_agent.SetText("Agent \"q\" \\ *");
          o.user_connects_number.SetChecked(true);
          o.save_command.SetChecked(true);
        },
        {"-t300", "-UAgent \"q\" \\ *", "http://h/a b?x=1&y='2';$HOME",
         "-P/tmp/my dl/Загрузки `id`"}}),
    korvel::testing::CopyCommandRowName);

INSTANTIATE_TEST_SUITE_P(
    Logins, CopyCommandTest,
    ::testing::ValuesIn(korvel::testing::CopiedLoginRows()),
    korvel::testing::CopyCommandRowName);

// The real downloaders installed under the name `wget`, one after the
// other: the window greys what Wget2 lacks, with the reason in the hint,
// and the copied command is Wget2's, for as long as Wget2 is the wget
// found.
class DownloaderShellTest : public ShellTest {
 protected:
  void InstallAsWget(const std::optional<fs::path>& program) {
    ASSERT_TRUE(program) << "not installed";
    fs::create_directories(bin_);
    fs::remove(bin_ / "wget");
    fs::create_symlink(*program, bin_ / "wget");
  }
  void ExpectLacked(bool lacked) {
    for (const char* name : {"CheckBox16", "CheckBox18", "CheckBox19"}) {
      const auto& box = window().Get<controls::Control>(name);
      EXPECT_EQ(box.enabled(), !lacked) << name;
      EXPECT_EQ(box.hint(), lacked ? kLeftOutByWget2Hint : "") << name;
    }
  }

  // Shows the page of the check boxes a downloader may lack.
  void ShowTheirPage() {
    const controls::Control* page =
        &window().Get<controls::Control>("CheckBox16");
    while (page->kind() != controls::Kind::kPage) page = page->parent();
    auto& notebook = window().Get<controls::TabbedNotebook>("TabbedNotebook1");
    const auto& pages = notebook.children();
    notebook.SetPageIndex(static_cast<std::size_t>(
        std::find(pages.begin(), pages.end(), page) - pages.begin()));
  }

  const std::optional<fs::path> wget_ = platform::FindProgram("wget");
  const std::optional<fs::path> wget2_ = platform::FindProgram("wget2");
  const fs::path bin_ = here_ / "bin";
  korvel::testing::ScopedEnvironment path_{"PATH", bin_.string()};
};

TEST_F(DownloaderShellTest, TheWindowFollowsTheDownloaderFound) {
  InstallAsWget(wget2_);
  shell().FormCreate(std::nullopt);
  // Asking runs the downloader: not before its options show.
  ExpectLacked(false);
  ShowTheirPage();
  ExpectLacked(true);
  options().url.SetText("http://h/f");
  options().def_proxy.SetChecked(false);
  options().ignore_context_lenght.SetChecked(true);
  options().enable_proxy_passw.SetChecked(true);
  options().proxy_login.SetText("pu");
  options().proxy_passw.SetText("s3cret");
  Click("mnu_CopyCommand");
  ASSERT_TRUE(clipboard_.text);
  EXPECT_EQ(*clipboard_.text,
            "wget --no-proxy '--http-proxy-user=pu' http://h/f\n" +
                std::string(kProxyPasswordLeftOutCommentWget2));

  // Wget 1.x in its place: the next copy finds it.
  InstallAsWget(wget_);
  Click("mnu_CopyCommand");
  EXPECT_EQ(*clipboard_.text,
            "wget -Yoff '--proxy-user=pu' --ignore-length http://h/f\n" +
                std::string(kProxyPasswordLeftOutComment));
  ExpectLacked(false);
  EXPECT_TRUE(options().ignore_context_lenght.checked()) << "kept throughout";
  EXPECT_TRUE(messages_.shown.empty());
}

// Start's refusal of an ftp:// URL with Wget2 holds for the copy too.
TEST_F(DownloaderShellTest, TheCopyRefusesFtpWithWget2) {
  InstallAsWget(wget2_);
  shell().FormCreate(std::nullopt);
  clipboard_.text = "before";
  options().url.SetText("ftp://h/f");
  Click("mnu_CopyCommand");
  EXPECT_EQ(clipboard_.text, "before");
  EXPECT_THAT(messages_.shown,
              ElementsAre(Shown{platform::WithFullStop(kNoFtpMessage),
                                MessageIcon::kError}));
}

// The copied text pasted into the interactive shells a user may paste it
// into, as a terminal pastes: each runs wget with exactly the composed
// arguments and nothing else, zsh with magic_equal_subst too (which
// expands "~" and "=cmd" after an unquoted "=").
class PastedCommandTest : public ShellTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(PastedCommandTest, RunsWgetWithTheComposedArgumentsAndNothingElse) {
  const auto shell = platform::FindProgram(GetParam());
  if (!shell) GTEST_SKIP() << GetParam() << " is not installed";
  const std::string ran = (here_ / "ran").string();
  options().url.SetText("http://h/a b?x=1&y='2';$(touch " + ran + ")`touch " +
                        ran + "`!!#");
  options().download_folder.SetText("/tmp/dl ~ =ls {a,b} * \\ \"q\" %1");
  options().user_agent.SetChecked(true);
  options().name_user_agent.SetText("a==ls");
  Click("mnu_CopyCommand");
  ASSERT_TRUE(clipboard_.text);

  const fs::path bin = here_ / "bin";
  const fs::path home = here_ / "home";
  fs::create_directories(bin);
  fs::create_directories(home);
  WriteFile(home / ".zshrc", "setopt magic_equal_subst\nPS1='$ '\n");
  WriteFile(home / ".bashrc", "PS1='$ '\n");
  const korvel::testing::RecordingProgram wget(bin / "wget");
  const auto pasted = korvel::testing::PasteIntoShell(
      *clipboard_.text, {shell->string(), "-i"}, here_,
      {"PATH=" + bin.string() + ":/usr/bin:/bin", "HOME=" + home.string(),
       "ZDOTDIR=" + home.string(), "HISTFILE=/dev/null", "TERM=xterm"});
  EXPECT_EQ(pasted.exit_code, 0) << pasted.output;
  EXPECT_EQ(wget.Arguments(std::chrono::seconds(5)),
            (std::vector<std::string>{"-Ua==ls",
                                      "http://h/a b?x=1&y='2';$(touch " + ran +
                                          ")`touch " + ran + "`!!#",
                                      "-P/tmp/dl ~ =ls {a,b} * \\ \"q\" %1"}))
      << pasted.output;
  EXPECT_FALSE(fs::exists(ran)) << pasted.output;
}

INSTANTIATE_TEST_SUITE_P(Shells, PastedCommandTest,
                         ::testing::Values("bash", "dash", "zsh"),
                         [](const auto& row) {
                           return std::string(row.param);
                         });

// What Start refuses in the values, and a control character, which a
// terminal would act on when the command is pasted, copy nothing.
struct CopyRefusalCase {
  const char* name;
  std::function<void(core::OptionSet&)> set;
  std::string_view message;
};

void PrintTo(const CopyRefusalCase& c, std::ostream* out) { *out << c.name; }

class CopyRefusalTest : public ShellTest,
                        public ::testing::WithParamInterface<CopyRefusalCase> {
};

TEST_P(CopyRefusalTest, SaysWhyAndCopiesNothing) {
  clipboard_.text = "before";
  options().url.SetText("http://h/f");
  GetParam().set(options());
  Click("mnu_CopyCommand");
  EXPECT_EQ(clipboard_.text, "before");
  EXPECT_THAT(messages_.shown,
              ElementsAre(Shown{platform::WithFullStop(GetParam().message),
                                MessageIcon::kError}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRefusalTest,
    ::testing::Values(
        CopyRefusalCase{
            "url_like_an_option",
            [](core::OptionSet& o) { o.url.SetText("--use-askpass=./x.sh"); },
            kUrlLooksLikeOptionMessage},
        CopyRefusalCase{
            "empty_folder",
            [](core::OptionSet& o) { o.download_folder.SetText(""); },
            kEmptyFolderMessage},
        CopyRefusalCase{"too_long",
                        [](core::OptionSet& o) {
                          o.url.SetText("http://" + std::string(506, 'a'));
                        },
                        kCommandTooLongMessage},
        CopyRefusalCase{"erase_line_in_the_user_agent",
                        [](core::OptionSet& o) {
                          o.user_agent.SetChecked(true);
                          o.name_user_agent.SetText("a\x15touch x");
                        },
                        kControlCharacterMessage},
        CopyRefusalCase{"end_of_paste_in_the_url",
                        [](core::OptionSet& o) {
                          o.url.SetText("http://h/\x1b[201~;touch x");
                        },
                        kControlCharacterMessage},
        CopyRefusalCase{"c1_control_in_the_folder",
                        [](core::OptionSet& o) {
                          o.download_folder.SetText("/tmp/\u009b31m");
                        },
                        kControlCharacterMessage}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShellTest, AFileOrFolderNameWithALineBreakIsRefused) {
  Click("CheckBox17");
  options().file_with_links.SetText("/home/u/links.txt");
  picker_.answer = "/home/u/two\nlines.txt";
  Click("Button2");
  EXPECT_EQ(options().file_with_links.text(), "/home/u/links.txt");

  fs::create_directory(here_ / "two\nlines");
  controls::Form& chooser = shell().folder_chooser().form();
  auto& list = chooser.Get<controls::FolderList>("DirectoryListBox1");
  chooser.SetModalRunner([&list](controls::Form& form) {
    list.Open(list.items().size() - 1);
    form.Get<controls::Control>("BitBtn1").Click();
  });
  Click("Button4");
  EXPECT_EQ(options().download_folder.text(), "[текущая]");

  EXPECT_THAT(
      messages_.shown,
      ElementsAre(Shown{platform::WithFullStop(kFileNameLineBreakMessage),
                        MessageIcon::kError},
                  Shown{platform::WithFullStop(kFolderNameLineBreakMessage),
                        MessageIcon::kError}));
}

TEST_F(ShellTest, FolderChooserFillsTheFolderOnAcceptOnly) {
  fs::create_directory(here_ / "dl");
  controls::Form& chooser = shell().folder_chooser().form();
  auto& list = chooser.Get<controls::FolderList>("DirectoryListBox1");
  const auto choose = [&](const char* button) {
    chooser.SetModalRunner([&list, button](controls::Form& form) {
      list.Open(list.items().size() - 1);  // the last folder inside: dl
      form.Get<controls::Control>(button).Click();
    });
    Click("Button4");
  };
  choose("BitBtn2");
  EXPECT_EQ(options().download_folder.text(), "[текущая]");
  choose("BitBtn1");
  EXPECT_EQ(options().download_folder.text(), (here_ / "dl").string());
}

// Whether a file is opened, told by the kernel (inotify) without tracing
// the process, for root as for anyone.
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& file)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, file.c_str(), IN_OPEN), 0) << file;
  }
  ~OpenWatch() { ::close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // Since the watch began.
  bool Opened() {
    alignas(inotify_event) char events[4096];
    while (::read(fd_, events, sizeof events) > 0) opened_ = true;
    return opened_;
  }

 private:
  int fd_;
  bool opened_ = false;
};

// A returning user's korvel.ini: both passwords sealed, the HTTP login on.
class HeldPasswordTest : public ShellTest {
 protected:
  void StorePasswords(const platform::Sealer& sealer) {
    ASSERT_EQ(sealer.Seal("s3cret http", &http_), std::nullopt);
    ASSERT_EQ(sealer.Seal("s3cret proxy", &proxy_), std::nullopt);
    StoreLines();
  }
  void StoreLines() {
    Write(files_.settings, "enable_http_passw=1\r\nhttp_passw=" + http_ +
                               "\r\nproxy_passw=" + proxy_ + "\r\n");
  }
  // The two lines as stored, byte for byte.
  std::string StoredLines() const {
    return "\r\nhttp_passw=" + http_ + "\r\nproxy_passw=" + proxy_ + "\r\n";
  }
  void Start() { Click("SpeedButton1"); }
  std::vector<Shown> UnsealMessages() const {
    std::vector<Shown> found;
    for (const Shown& shown : messages_.shown) {
      if (shown.text.starts_with("Не удалось расшифровать")) {
        found.push_back(shown);
      }
    }
    return found;
  }

  const std::string design_{core::kPasswordPlaceholder};
  std::string http_;
  std::string proxy_;
};

TEST_F(HeldPasswordTest, AReturningStartReadsNoKeyAndCloseWritesThemBack) {
  StorePasswords(sealer_);
  OpenWatch key(sealer_.key_path());
  shell().FormCreate(std::nullopt);
  window().Show();
  EXPECT_EQ(options().http_passw.text(), design_);
  EXPECT_EQ(options().proxy_passw.text(), design_);
  Click("mnu_SaveOpt");
  EXPECT_THAT(ReadFile(files_.settings), ::testing::HasSubstr(StoredLines()));
  ASSERT_TRUE(window().Close());
  EXPECT_THAT(ReadFile(files_.settings), ::testing::HasSubstr(StoredLines()));
  EXPECT_FALSE(key.Opened());
  EXPECT_TRUE(messages_.shown.empty());
}

// What the user does, and whether it needs the HTTP password; the proxy
// password, whose login is off, is never needed.
struct NeedCase {
  const char* name;
  std::function<void(core::OptionSet&, controls::Form&)> act;
  bool needs_http_password;
};

void PrintTo(const NeedCase& row, std::ostream* out) { *out << row.name; }

class PasswordNeedTest : public HeldPasswordTest,
                         public ::testing::WithParamInterface<NeedCase> {};

TEST_P(PasswordNeedTest, UnsealsOnlyWhatIsNeededAndStillWritesItBackAsStored) {
  StorePasswords(sealer_);
  OpenWatch key(sealer_.key_path());
  shell().FormCreate(std::nullopt);
  window().Show();
  options().url.SetText("http://h/f");
  GetParam().act(options(), window());
  const bool needed = GetParam().needs_http_password;
  EXPECT_EQ(options().http_passw.text(), needed ? "s3cret http" : design_);
  EXPECT_EQ(options().proxy_passw.text(), design_);
  EXPECT_EQ(key.Opened(), needed);
  EXPECT_THAT(UnsealMessages(), ::testing::IsEmpty());
  ASSERT_TRUE(window().Close());
  EXPECT_THAT(ReadFile(files_.settings), ::testing::HasSubstr(StoredLines()));
}

INSTANTIATE_TEST_SUITE_P(
    Needs, PasswordNeedTest,
    ::testing::Values(
        NeedCase{"start",
                 [](core::OptionSet&, controls::Form& w) {
                   w.Get<controls::Control>("SpeedButton1").Click();
                 },
                 true},
        NeedCase{"copy",
                 [](core::OptionSet&, controls::Form& w) {
                   w.Get<controls::Control>("mnu_CopyCommand").Click();
                 },
                 true},
        NeedCase{
            "focus",
            [](core::OptionSet& o, controls::Form&) { o.http_passw.Enter(); },
            true},
        NeedCase{
            "focus_on_the_login",
            [](core::OptionSet& o, controls::Form&) { o.http_login.Enter(); },
            false},
        NeedCase{"start_without_the_login",
                 [](core::OptionSet&, controls::Form& w) {
                   w.Get<controls::Control>("CheckBox13").Click();
                   w.Get<controls::Control>("SpeedButton1").Click();
                 },
                 false},
        NeedCase{"start_of_an_ftp_url",
                 [](core::OptionSet& o, controls::Form& w) {
                   o.url.SetText("ftp://h/f");
                   w.Get<controls::Control>("SpeedButton1").Click();
                 },
                 false}),
    [](const auto& row) { return std::string(row.param.name); });

class UnusablePasswordTest;

// A stored password that cannot be unsealed, and what the message says why.
struct UnusableCase {
  const char* name;
  std::function<void(UnusablePasswordTest&)> make;
  const char* why;
};

void PrintTo(const UnusableCase& row, std::ostream* out) { *out << row.name; }

class UnusablePasswordTest
    : public HeldPasswordTest,
      public ::testing::WithParamInterface<UnusableCase> {
 public:
  void SealedWithAnotherKey() {
    MakeKey();
    TempDir other;
    StorePasswords(platform::SodiumSealer(other / "seal.key"));
  }
  void Damaged() {
    MakeKey();
    http_ = proxy_ = "sealed:v2:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    StoreLines();
  }
  void MakeKey() {
    std::string unused;
    ASSERT_EQ(sealer_.Seal("x", &unused), std::nullopt);
  }
  void KeyOpenToOthers() {
    StorePasswords(sealer_);
    fs::permissions(sealer_.key_path(), fs::perms::group_read,
                    fs::perm_options::add);
  }
  void KeyGone() {
    StorePasswords(sealer_);
    fs::remove(sealer_.key_path());
  }
};

TEST_P(UnusablePasswordTest, StartSaysSoThenAndStartsNothingUntilRetyped) {
  GetParam().make(*this);
  shell().FormCreate(std::nullopt);
  window().Show();
  EXPECT_TRUE(messages_.shown.empty()) << "nothing said at start";
  options().url.SetText("http://h/f");

  // Every Start tries again, says why it cannot and starts nothing: no
  // download with a password that is not the stored one.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Start();
    ASSERT_EQ(UnsealMessages().size(), static_cast<std::size_t>(attempt));
    EXPECT_EQ(UnsealMessages().back().icon, MessageIcon::kError);
    EXPECT_THAT(UnsealMessages().back().text,
                ::testing::AllOf(
                    ::testing::StartsWith("Не удалось расшифровать сохранённый "
                                          "пароль.\nПароль для HTTP: "),
                    ::testing::HasSubstr(GetParam().why),
                    ::testing::EndsWith("Введите его заново на странице "
                                        "\"HTTP, FTP\".")));
    EXPECT_TRUE(launcher_.requests.empty());
    EXPECT_TRUE(options().url.items().empty()) << "no history either";
    EXPECT_EQ(options().http_passw.text(), "") << "nothing that looks stored";
  }
  options().http_passw.Enter();
  EXPECT_EQ(UnsealMessages().size(), 2u) << "the focus asks only once";
  ASSERT_TRUE(shell().FormCloseQuery());
  EXPECT_THAT(ReadFile(files_.settings),
              ::testing::HasSubstr("\r\nhttp_passw=" + http_ + "\r\n"));

  // A password typed anew replaces it.
  options().http_passw.SetText("typed anew");
  Start();
  EXPECT_EQ(UnsealMessages().size(), 2u);
  EXPECT_EQ(options().http_passw.text(), "typed anew");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UnusablePasswordTest,
    ::testing::Values(
        UnusableCase{"another_key", &UnusablePasswordTest::SealedWithAnotherKey,
                     "ключом другой учётной записи или повреждён"},
        UnusableCase{"damaged_value", &UnusablePasswordTest::Damaged,
                     "ключом другой учётной записи или повреждён"},
        UnusableCase{"key_open_to_others",
                     &UnusablePasswordTest::KeyOpenToOthers,
                     "доступен другим пользователям"},
        UnusableCase{"key_gone", &UnusablePasswordTest::KeyGone,
                     "Файл ключа паролей"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HeldPasswordTest, AFocusThatCannotUnsealSaysSoOnce) {
  StorePasswords(platform::SodiumSealer(temp_ / "other/seal.key"));
  shell().FormCreate(std::nullopt);
  options().proxy_passw.Enter();
  options().proxy_passw.Enter();  // back from the message box
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_THAT(messages_.shown[0].text,
              ::testing::StartsWith("Не удалось расшифровать сохранённый "
                                    "пароль.\nПароль для прокси: "));
  EXPECT_EQ(options().proxy_passw.text(), "");
  EXPECT_EQ(options().http_passw.text(), design_) << "still sealed";
}

}  // namespace
}  // namespace korvel::ui
