// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/compose.h"
#include "core/url_login.h"
#include "platform/wget_launcher_command.h"
#include "platform/wget_passwords.h"
#include "start_rig.h"
#include "test_support.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using platform::LaunchRequest;
using platform::MessageIcon;
using platform::ShowMode;
using Shown = testing::RecordingMessageBoxes::Shown;
using Strings = std::vector<std::string>;
using testing::CurrentDirectory;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using ui::kCommandTooLongMessage;
using ui::kEmptyFolderMessage;
using ui::kPasswordUnusableMessage;
using ui::kUrlLooksLikeOptionMessage;
using ui::kWgetLauncherMissingMessage;
using ui::kWgetMissingMessage;

// The launcher in these tests only records, so the downloads they start run nothing at this path.
// It is the answer the finders give and the text expected in the recorded requests.
const fs::path kWget = "/usr/bin/wget";
const fs::path kLauncher = "/opt/korvel/libexec/korvel/korvel-wget";
// Stands for the argument that names a hand-over file, whose name is new
// each time.
const std::string kHandOverArgument = "--secrets=HAND_OVER_FILE";

// What korvel-wget is told before wget: how the user sees wget run, and the
// URL that its notification names.
Strings LauncherOptions(const std::string& window, const std::string& url) {
  // In an expected argument list these two stand after the hand-over argument, if there is one,
  // and before the path of wget. The order matters, because the lists are compared element by
  // element.
  return {"--window=" + window, "--url=" + url};
}

// A request for x-terminal-emulator also ends in nullopt here. That is why tests with this finder
// expect no terminal in front of the command, and --window=none where korvel-wget is used.
std::optional<fs::path> OnlyWget(std::string_view name) {
  if (name == "wget") return kWget;
  return std::nullopt;
}

// Goes in as the companion finder, which is asked separately from the finder for wget and the
// terminal. Returning nothing for other names keeps the two from being mixed up unnoticed.
std::optional<fs::path> WithLauncher(std::string_view name) {
  if (name == platform::kWgetLauncherName) return kLauncher;
  return std::nullopt;
}

// Start and View log in a fresh current folder, with wget found and no
// terminal, and a launcher that records.
class StartTest : public ::testing::Test {
 protected:
  // With the defaults korvel-wget is not found: wget is then started directly, and a start that
  // involves a password is refused. Fixtures whose cases use passwords pass WithLauncher as the
  // last argument.
  explicit StartTest(platform::ProgramFinder find = &OnlyWget,
                     platform::Files files = {},
                     platform::ProgramFinder find_companion = &NoCompanion)
      : rig_(launcher_, std::move(find), std::move(files),
             std::move(find_companion)) {}

  OptionSet& options() { return rig_.options; }
  // Messages pile up over several calls of Start within one test, so a comparison with this list
  // covers each press so far, not just the last one.
  const std::vector<Shown>& shown() const { return rig_.messages.shown; }
  void Start() { rig_.Start(); }

  // Fills in a complete HTTP log-in with a plain URL. The check box has to be on for the name and
  // password to count; the URL itself carries no log-in, so the password can only come from the
  // field.
  void Login(const std::string& password) {
    options().url.SetText("http://h/f");
    options().enable_http_passw.SetChecked(true);
    options().http_login.SetText("user");
    options().http_passw.SetText(password);
  }

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse. The current folder needs the path of dir_, and rig_ works with launcher_ by
  // reference, so both must come after what they use. Relative names such as option.log then land
  // in dir_.
  TempDir dir_;
  CurrentDirectory in_{dir_.path()};
  testing::RecordingLauncher launcher_;
  StartRig rig_;
};

// The arguments reach the launcher as separate strings, without shell quoting: the agent's own
// double quotes and the blanks in both values appear unchanged, and each option letter is joined
// to its value. The folder /tmp/my dl is only passed on as text. The expected minimized mode comes
// from the option's default, which this test leaves alone.
TEST_F(StartTest, RecordsBothHistoriesAndStartsWgetWithTheSplitArguments) {
  options().url.SetText("http://h/a");
  options().download_folder.SetText("/tmp/my dl");
  options().user_agent.SetChecked(true);
  options().name_user_agent.SetText("Agent \"q\" 1");
  Start();
  EXPECT_EQ(rig_.urls.items(), Strings{"http://h/a"});
  EXPECT_EQ(rig_.folders.items(), Strings{"/tmp/my dl"});
  EXPECT_THAT(launcher_.requests,
              ::testing::ElementsAre(LaunchRequest{
                  kWget.string(),
                  {"-UAgent \"q\" 1", "http://h/a", "-P/tmp/my dl"},
                  "",
                  ShowMode::kMinimized}));
  EXPECT_TRUE(shown().empty());
  // With save_command off no file is touched.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// The URL is left at its default, which is enough for Start to go through. Both presses use the
// same rig, so the option is read anew at each press and not kept from the first.
TEST_F(StartTest, ShowModeFollowsRunMinimized) {
  options().run_wget_minimize.SetChecked(false);
  Start();
  options().run_wget_minimize.SetChecked(true);
  Start();
  // Stops the test here if a request is missing, since the next lines index into the vector.
  ASSERT_EQ(launcher_.requests.size(), 2u);
  EXPECT_EQ(launcher_.requests[0].show, ShowMode::kNormal);
  EXPECT_EQ(launcher_.requests[1].show, ShowMode::kMinimized);
}

// One setting of the options and the command log it must produce.
struct CommandLogCase {
  // Also becomes the last part of the test's name, so it must be unique within the table and made
  // of letters, digits and underscores only.
  std::string name;
  // Applied on top of the default options, so a case states only what differs from them.
  std::function<void(OptionSet&)> set;
  std::string file;  // where the log lands, relative to the current folder
  // The whole content of the file, line end included, not just a part to look for.
  std::string line;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// on failure. Without it the struct would be shown as raw bytes.
void PrintTo(const CommandLogCase& c, std::ostream* out) { *out << c.name; }

class CommandLogTest : public StartTest,
                       public ::testing::WithParamInterface<CommandLogCase> {
 protected:
  // korvel-wget must be found here, because the cases with a password would otherwise be refused
  // before a log is written.
  CommandLogTest() : StartTest(&OnlyWget, {}, &WithLauncher) {}
};

// The log is compared as a whole, so a second line, a missing CR LF or an unmasked password all
// fail. That one request was recorded shows that writing the log did not replace the launch.
TEST_P(CommandLogTest, HoldsTheOneMaskedLine) {
  options().save_command.SetChecked(true);
  // Made before Start because the log is opened only in a folder that exists; a missing one is an
  // error, as the case missing_folder further down shows.
  fs::create_directory(dir_ / "logs");
  GetParam().set(options());
  Start();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(ReadFile(dir_ / GetParam().file), GetParam().line);
  EXPECT_EQ(launcher_.requests.size(), 1u);
}

// Whether an argument gets quotes is decided by its real text, before the mask goes in. In the
// last case the password "s3 cret" holds a blank, so the masked URL keeps its quotes although no
// blank is left in it. The backslash at its end is doubled, as it would otherwise escape the
// closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLogTest,
    ::testing::Values(
        CommandLogCase{"design_name_in_current_folder", [](OptionSet&) {},
                       "option.log", "wget.exe http://\r\n"},
        CommandLogCase{"empty_parameter_text",
                       [](OptionSet& o) { o.url.SetText(""); }, "option.log",
                       "wget.exe \r\n"},
        CommandLogCase{"relative_name_with_a_folder",
                       [](OptionSet& o) {
                         // The blank in the log's name is part of the path and needs no quoting,
                         // while the blank in the download folder puts quotes round the whole
                         // argument, option letter included: "-P/d l".
                         o.commandstring_file.SetText("logs/cmd line.log");
                         o.url.SetText("http://h/");
                         o.download_folder.SetText("/d l");
                       },
                       "logs/cmd line.log",
                       "wget.exe http://h/ \"-P/d l\"\r\n"},
        CommandLogCase{"both_passwords_masked",
                       [](OptionSet& o) {
                         // The mask has eight asterisks whatever the length: "s3cret" has six
                         // characters and "pa ss" five. Only the second holds a blank, so only its
                         // argument is quoted. The user names in the expected line are the
                         // defaults of fields that this case does not set.
                         o.url.SetText("http://h/");
                         o.enable_http_passw.SetChecked(true);
                         o.http_passw.SetText("s3cret");
                         o.enable_proxy_passw.SetChecked(true);
                         o.proxy_passw.SetText("pa ss");
                       },
                       "option.log",
                       "wget.exe --proxy-user=anonimous "
                       "\"--proxy-passwd=********\" --http-user=anonimous "
                       "--http-passwd=******** http://h/\r\n"},
        CommandLogCase{
            "url_password_masked",
            [](OptionSet& o) { o.url.SetText("ftp://user:s3%20cret@h/f"); },
            "option.log", "wget.exe ftp://user:********@h/f\r\n"},
        CommandLogCase{
            "url_password_that_needed_quotes",
            [](OptionSet& o) { o.url.SetText("http://user:s3 cret@h/dir\\"); },
            "option.log", "wget.exe \"http://user:********@h/dir\\\\\"\r\n"}),
    [](const auto& row) { return row.param.name; });

// Start with both wget and korvel-wget found and no terminal, so the recorded program is
// korvel-wget itself and its own arguments start at index 0.
class WithLauncherTest : public StartTest {
 protected:
  WithLauncherTest() : StartTest(&OnlyWget, {}, &WithLauncher) {}

  // The hand-over file named by korvel-wget's first argument.
  static fs::path HandOverFile(const LaunchRequest& request) {
    // Cuts the option's text off the front and returns the rest as the path. The checks are EXPECT
    // and not ASSERT because a fatal assertion can only be used in a function that returns void;
    // hence the explicit return for an empty list.
    const std::string option(platform::kHandOverOption);
    EXPECT_FALSE(request.arguments.empty());
    if (request.arguments.empty()) return {};
    EXPECT_TRUE(request.arguments[0].starts_with(option));
    return request.arguments[0].substr(option.size());
  }
};

// The values of fs::perms are the POSIX mode bits, so the result can be compared with octal
// numbers such as 0600. fs::status follows links, so for a link this is the mode of its target.
unsigned ModeOf(const fs::path& path) {
  return static_cast<unsigned>(fs::status(path).permissions());
}

// Where the tests' private runtime folder keeps the hand-over files.
fs::path HandOverFolder() {
  // Without the variable the check fails and a path that should not exist is returned, so the
  // caller's own comparisons fail too instead of working in some other folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(runtime) << "run by ctest, which gives XDG_RUNTIME_DIR";
  return runtime ? fs::path(runtime) / "korvel" : fs::path("/nonexistent");
}

// Follows one password through both outputs of Start: masked in the command log, in clear in the
// hand-over file, and absent from the recorded arguments.
TEST_F(WithLauncherTest, WgetGetsThePasswordsTheLogMasksThroughAHandOverFile) {
  options().save_command.SetChecked(true);
  Login("s3 cret");
  Start();
  // The quotes round the masked argument come from the blank in the real password.
  EXPECT_EQ(ReadFile(dir_ / "option.log"),
            "wget.exe --http-user=user \"--http-passwd=********\" "
            "http://h/f\r\n");
  EXPECT_TRUE(shown().empty());
  ASSERT_EQ(launcher_.requests.size(), 1u);
  const LaunchRequest& request = launcher_.requests[0];
  const fs::path hand_over = HandOverFile(request);
  // The file's name differs from run to run, so the expected list borrows the recorded first
  // argument; HandOverFile and the checks below cover that part. The complete comparison proves
  // that no further argument carries the password.
  EXPECT_EQ(request, (LaunchRequest{kLauncher.string(),
                                    {request.arguments[0], "--window=none",
                                     "--url=http://h/f", kWget.string(),
                                     "--http-user=user", "http://h/f"},
                                    "",
                                    ShowMode::kMinimized}));
  // In the user's runtime folder, which the tests make private.
  EXPECT_EQ(hand_over.parent_path(), HandOverFolder());
  // The password stands as typed behind the equals sign, blank and all, with neither quotes nor
  // escapes.
  EXPECT_EQ(ReadFile(hand_over), "http_password=s3 cret\n");
  // Owner only, for the file and for the folder around it: the password in it is readable text.
  EXPECT_EQ(ModeOf(hand_over), 0600u);
  EXPECT_EQ(ModeOf(hand_over.parent_path()), 0700u);
  // Nothing reads or removes the file after a recorded launch, so the test has to do it.
  fs::remove(hand_over);

  // Each download its own.
  Start();
  ASSERT_EQ(launcher_.requests.size(), 2u);
  const fs::path second = HandOverFile(launcher_.requests[1]);
  // The first file is already gone by now, so the new name differs without a clash that would have
  // forced it.
  EXPECT_NE(second, hand_over);
  fs::remove(second);
}

// The launcher's arguments begin with --window here. The hand-over argument is left out altogether
// when there is nothing to hand over; it is not passed with an empty file.
TEST_F(WithLauncherTest, WithoutPasswordsNoHandOverFile) {
  options().url.SetText("http://h/f");
  Start();
  EXPECT_THAT(
      launcher_.requests,
      ::testing::ElementsAre(LaunchRequest{
          kLauncher.string(),
          {"--window=none", "--url=http://h/f", kWget.string(), "http://h/f"},
          "",
          ShowMode::kMinimized}));
}

// The file has to be written before the launch, since its name is one of the arguments. When the
// launcher then returns an error, there is no korvel-wget to consume the file, so the start must
// remove it again. The recording launcher notes the request even when it answers with an error,
// which is how the test learns the name.
TEST_F(WithLauncherTest, AFailedLaunchTakesItsHandOverFileBack) {
  launcher_.result =
      platform::SystemError(platform::Operation::kRun, "korvel-wget", ENOENT);
  Login("s3cret");
  Start();
  ASSERT_EQ(launcher_.requests.size(), 1u);
  EXPECT_FALSE(fs::exists(HandOverFile(launcher_.requests[0])));
}

TEST_F(WithLauncherTest, AHandOverFolderThatIsNotTheUsersOwnStartsNothing) {
  const fs::path folder = HandOverFolder();
  // The name must be free before the link can be made, as create_symlink fails on an existing one.
  fs::remove_all(folder);
  // The link leads to a folder that exists and can be written to, so an attempt that merely
  // followed it would succeed. The start has to look at the link itself to refuse.
  fs::create_symlink(dir_.path(), folder);
  Login("s3cret");
  Start();
  // Removes the link and not the folder it leads to. This comes before the assertions, one of
  // which may end the test early, so that later tests do not find the link in place of their
  // runtime folder.
  fs::remove(folder);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_THAT(shown()[0].text,
              ::testing::StartsWith("Cannot create file " + folder.string()));
  EXPECT_TRUE(launcher_.requests.empty());
  // The link pointed here, so an empty folder shows that no password was written through it.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// Like the helpers below, it returns a function that holds its own copy of the text. The tables
// keep these functions and call them only when the test runs, long after the parameter has gone.
std::function<void(OptionSet&)> HttpPassword(std::string password) {
  return [password](OptionSet& o) {
    o.enable_http_passw.SetChecked(true);
    o.http_passw.SetText(password);
  };
}

// Sets the URL field exactly as Url does; the password is simply part of the text.
std::function<void(OptionSet&)> UrlWithPassword(std::string url) {
  return [url](OptionSet& o) { o.url.SetText(url); };
}

std::function<void(OptionSet&)> ProxyPassword(std::string password) {
  return [password](OptionSet& o) {
    o.enable_proxy_passw.SetChecked(true);
    o.proxy_passw.SetText(password);
  };
}

// Applies the two in this order, so where both set the same field the second one wins.
std::function<void(OptionSet&)> Both(std::function<void(OptionSet&)> first,
                                     std::function<void(OptionSet&)> second) {
  return [first, second](OptionSet& o) {
    first(o);
    second(o);
  };
}

std::function<void(OptionSet&)> Url(std::string url) {
  return [url](OptionSet& o) { o.url.SetText(url); };
}

std::function<void(OptionSet&)> Folder(std::string folder) {
  return [folder](OptionSet& o) { o.download_folder.SetText(folder); };
}

// Why Start starts nothing: one reason, or several at once, of which the
// first in the order of asking is shown.
struct RefusalCase {
  std::string name;
  std::function<void(OptionSet&)> set;
  // Whether the finder knows wget, and in the next field whether the companion finder knows
  // korvel-wget. Both are turned into finders when the fixture is constructed.
  bool wget;
  bool launcher;
  // Only a view, so it has to refer to text that outlives the table, as the message constants do.
  std::string_view message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

std::optional<fs::path> NoProgram(std::string_view) { return std::nullopt; }

class StartRefusalTest : public StartTest,
                         public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // GetParam can be used this early because GoogleTest sets the parameter before it constructs the
  // fixture.
  StartRefusalTest()
      : StartTest(GetParam().wget ? &OnlyWget : &NoProgram, {},
                  GetParam().launcher ? &WithLauncher : &NoCompanion) {}
};

// Expects exactly one message even where several reasons apply, and no trace of the attempt. A
// refusal differs in this from a command log that fails: there the histories have already been
// filled in, as CommandLogFailureTest expects.
TEST_P(StartRefusalTest, SaysWhyBeforeAnythingIsWrittenOrRemembered) {
  options().url.SetText("http://h/f");
  // Switched on so that the check for an empty folder means something; with the option off there
  // would be no log in any case.
  options().save_command.SetChecked(true);
  // Runs after the valid URL has been set, so a case can replace it. A case that leaves it alone
  // is refused for its own reason and not for the URL.
  GetParam().set(options());
  Start();
  EXPECT_EQ(shown(), (std::vector<Shown>{{std::string(GetParam().message),
                                          MessageIcon::kError}}));
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_TRUE(rig_.urls.items().empty());
  EXPECT_TRUE(rig_.folders.items().empty());
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "no command log";
}

// 7 characters of scheme and 506 letters make 513, one more than the 512 that still start in
// UrlRefusalTest.
const std::string kTooLongUrl = "http://" + std::string(506, 'a');

// The order of asking is: empty folder, too long, URL like an option, wget missing, password
// unusable, korvel-wget missing. The cases with "before" in their names each combine two
// neighbours of this chain, so swapping two adjacent checks makes one of them fail. A new reason
// needs a pair with each of its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartRefusalTest,
    ::testing::Values(
        RefusalCase{"empty_folder", Folder(""), true, true,
                    kEmptyFolderMessage},
        RefusalCase{"too_long", Url(kTooLongUrl), true, true,
                    kCommandTooLongMessage},
        RefusalCase{"url_like_an_option", Url("-o/x"), true, true,
                    kUrlLooksLikeOptionMessage},
        RefusalCase{"no_wget", [](OptionSet&) {}, false, true,
                    kWgetMissingMessage},
        RefusalCase{"http_without_launcher", HttpPassword("s3cret"), true,
                    false, kWgetLauncherMissingMessage},
        RefusalCase{"proxy_without_launcher", ProxyPassword("s3cret"), true,
                    false, kWgetLauncherMissingMessage},
        RefusalCase{"empty_without_launcher", HttpPassword(""), true, false,
                    kWgetLauncherMissingMessage},
        RefusalCase{"leading_blank", HttpPassword(" s3cret"), true, true,
                    kPasswordUnusableMessage},
        RefusalCase{"trailing_blank", HttpPassword("s3cret "), true, true,
                    kPasswordUnusableMessage},
        RefusalCase{"trailing_tab", ProxyPassword("s3cret\t"), true, true,
                    kPasswordUnusableMessage},
        RefusalCase{"line_break", ProxyPassword("s3\ncret"), true, true,
                    kPasswordUnusableMessage},
        // Several reasons at once: the first in the order of asking.
        RefusalCase{"empty_folder_before_too_long",
                    Both(Folder(""), Url(kTooLongUrl)), true, true,
                    kEmptyFolderMessage},
        RefusalCase{"too_long_before_url_like_an_option",
                    Url("-" + kTooLongUrl), true, true, kCommandTooLongMessage},
        RefusalCase{"url_like_an_option_before_no_wget", Url("-o/x"), false,
                    true, kUrlLooksLikeOptionMessage},
        RefusalCase{"no_wget_before_unusable_password", HttpPassword("s3cret "),
                    false, true, kWgetMissingMessage},
        RefusalCase{"unusable_password_before_no_launcher",
                    HttpPassword("s3cret "), true, false,
                    kPasswordUnusableMessage},
        RefusalCase{"url_password_without_launcher",
                    UrlWithPassword("https://u:s3cret@h/f"), true, false,
                    kWgetLauncherMissingMessage},
        // wget would trim it from a line of its URL list.
        RefusalCase{"url_password_with_a_trailing_blank_after_the_url",
                    UrlWithPassword("ftp://u:s3cret@h/f "), true, true,
                    kPasswordUnusableMessage}),
    [](const auto& row) { return row.param.name; });

// The first line is longer than the second, so a log that was overwritten without being cut off
// would keep the tail of the first URL, and one that was appended to would hold both lines. The
// history, unlike the log, keeps both, the newest first.
TEST_F(StartTest, TwoPressesLeaveTheSecondLineOnly) {
  options().save_command.SetChecked(true);
  options().url.SetText("http://first.example/a/long/path");
  Start();
  options().url.SetText("http://second/");
  Start();
  EXPECT_EQ(ReadFile(dir_ / "option.log"), "wget.exe http://second/\r\n");
  EXPECT_EQ(rig_.urls.items(),
            (Strings{"http://second/", "http://first.example/a/long/path"}));
}

// A name for the command log that cannot be written to, and the message expected for it.
struct CommandLogFailure {
  std::string name;
  std::string file;
  std::string message;
};

void PrintTo(const CommandLogFailure& c, std::ostream* out) { *out << c.name; }

class CommandLogFailureTest
    : public StartTest,
      public ::testing::WithParamInterface<CommandLogFailure> {};

// Shows the order inside Start: the histories are filled in first, then the log is written, and
// only after that is wget launched. A failed log therefore leaves the URL and the folder
// remembered but starts nothing.
TEST_P(CommandLogFailureTest, ShowsTheErrorAndStartsNothing) {
  // An ordinary file, for the case that uses it as if it were a folder and gets ENOTDIR.
  WriteFile(dir_ / "file", "");
  options().save_command.SetChecked(true);
  options().commandstring_file.SetText(GetParam().file);
  options().url.SetText("http://h/kept");
  options().download_folder.SetText("/kept");
  Start();
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{GetParam().message, MessageIcon::kError}}));
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_EQ(rig_.urls.items(), Strings{"http://h/kept"});
  EXPECT_EQ(rig_.folders.items(), Strings{"/kept"});
}

// Only some errors have a sentence of their own; the others are reported by their number, which is
// taken from the errno constants so that the table holds wherever their values differ. /dev/full
// is turned down because it is not a regular file, so the error that writing to it would give does
// not come into play.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLogFailureTest,
    ::testing::Values(
        CommandLogFailure{"missing_folder", "no such/option.log",
                          "File not found."},
        CommandLogFailure{"empty_name", "", "File not found."},
        CommandLogFailure{"a_device", "/dev/full",
                          "Cannot create file /dev/full (Not a regular "
                          "file)."},
        CommandLogFailure{"a_folder", ".",
                          "I/O error " + std::to_string(EISDIR) + "."},
        CommandLogFailure{"file_where_a_folder_should_be", "file/option.log",
                          "I/O error " + std::to_string(ENOTDIR) + "."}),
    [](const auto& row) { return row.param.name; });

class CommandLogDeniedTest : public StartTest {
 protected:
  // The function given to Files is asked at each step and returns an error number to make that
  // step fail, or 0 to let it go on. Failing the open this way also works for root, whom the
  // permission bits of a real file would not stop.
  CommandLogDeniedTest()
      : StartTest(&OnlyWget,
                  platform::Files([](platform::FileStep step, const fs::path&) {
                    return step == platform::FileStep::kOpen ? EACCES : 0;
                  })) {}
};

TEST_F(CommandLogDeniedTest, ShowsAccessDenied) {
  options().save_command.SetChecked(true);
  Start();
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"File access denied.", MessageIcon::kError}}));
  EXPECT_TRUE(launcher_.requests.empty());
}

// A URL that Start refuses to hand to wget: nothing is remembered, written
// or started, and the message says why.
struct UrlRefusalCase {
  std::string name;
  std::string url;
  std::string_view refusal;  // empty: the URL starts wget
};

void PrintTo(const UrlRefusalCase& c, std::ostream* out) { *out << c.name; }

// korvel-wget is not found in this fixture, so a URL with a password in it does not belong in the
// table: it would be refused for another reason.
class UrlRefusalTest : public StartTest,
                       public ::testing::WithParamInterface<UrlRefusalCase> {};

// One body for both outcomes: the number of requests, the log and the history must all agree on
// whether the URL was accepted. A URL that is accepted must appear in the history unchanged.
TEST_P(UrlRefusalTest, StartsNothingAndSaysWhy) {
  const bool starts = GetParam().refusal.empty();
  options().save_command.SetChecked(true);
  options().url.SetText(GetParam().url);
  Start();
  EXPECT_EQ(launcher_.requests.size(), starts ? 1u : 0u);
  // The log is written on the way to the launch, so its presence tells how far Start got.
  EXPECT_EQ(fs::exists(dir_ / "option.log"), starts);
  if (!starts) {
    EXPECT_EQ(shown(), (std::vector<Shown>{{std::string(GetParam().refusal),
                                            MessageIcon::kError}}));
  }
  EXPECT_EQ(rig_.urls.items(), starts ? Strings{GetParam().url} : Strings{});
}

// Repeats text of any length. The string constructor that takes a count repeats a single char,
// which cannot hold a Cyrillic letter in UTF-8.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The limit is tested from both sides: 7 + 505 = 512 characters pass and 7 + 506 = 513 do not. In
// the Cyrillic pair each letter takes two bytes, so 505 of them with the scheme make 7 + 1010 =
// 1017 bytes and still pass. Only a dash in the very first place makes a URL look like an option:
// " -o/x" starts wget.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlRefusalTest,
    ::testing::Values(
        // The length limit counts characters, not bytes.
        UrlRefusalCase{"exactly_512", "http://" + std::string(505, 'a'), ""},
        UrlRefusalCase{"513", "http://" + std::string(506, 'a'),
                       kCommandTooLongMessage},
        UrlRefusalCase{"cyrillic_512_characters_in_1017_bytes",
                       "http://" + Repeat("я", 505), ""},
        UrlRefusalCase{"cyrillic_513_characters", "http://" + Repeat("я", 506),
                       kCommandTooLongMessage},
        // The URL is the one argument without option letters of its own.
        UrlRefusalCase{"option", "-o/home/u/.bashrc",
                       kUrlLooksLikeOptionMessage},
        UrlRefusalCase{"long_option", "--execute=x",
                       kUrlLooksLikeOptionMessage},
        UrlRefusalCase{"lone_dash", "-", kUrlLooksLikeOptionMessage},
        UrlRefusalCase{"dash_behind_a_blank", " -o/x", ""},
        UrlRefusalCase{"dash_inside", "http://h/-o", ""},
        UrlRefusalCase{"empty", "", ""}),
    [](const auto& row) { return row.param.name; });

// The refusals have all been passed at this point; the error comes from the launcher itself. The
// message is put together from the operation, the program's name and the system's text for the
// error number.
TEST_F(StartTest, ReportsALaunchThatFailed) {
  launcher_.result =
      platform::SystemError(platform::Operation::kRun, "wget", EACCES);
  Start();
  EXPECT_EQ(shown(),
            (std::vector<Shown>{{"Cannot run wget (Permission denied).",
                                 MessageIcon::kError}}));
}

// A terminal reached through a chain of links, as Debian's alternatives do.
fs::path TerminalChain(const fs::path& dir, const std::string& target) {
  // Builds x-terminal-emulator -> alternative -> target and returns the first link. The kind of
  // terminal can only be learnt by following the chain to its end, whereas the program that gets
  // launched is still the link, as the tests expect.
  testing::WriteExecutable(dir / target, "#!/bin/sh\n");
  fs::create_symlink(dir / target, dir / "alternative");
  fs::create_symlink(dir / "alternative", dir / "x-terminal-emulator");
  return dir / "x-terminal-emulator";
}

// One combination of terminal, window and launcher, with the arguments that must come out.
struct LaunchCase {
  std::string name;
  // The file name at the end of the link chain, by which xterm is told from other terminals;
  // without a value no terminal is found.
  std::optional<std::string> terminal;
  bool minimized;
  bool launcher;
  Strings expected;  // after the program
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

// What the system's starter asks the launcher to run for the options, and
// the passwords it hands over, read from the hand-over file; the file is
// removed, and the argument that names it becomes kHandOverArgument.
struct Started {
  LaunchRequest request;
  platform::WgetSecrets secrets;
};

Started StartedFor(const OptionSet& options,
                   const platform::ProgramFinder& find, bool with_launcher) {
  testing::RecordingLauncher launcher;
  platform::PosixWgetStarter starter(
      launcher, find, with_launcher ? &WithLauncher : &NoCompanion);
  const platform::WgetArguments arguments =
      ComposeArguments(options.Snapshot());
  const platform::DownloaderFound wget = starter.Downloader();
  EXPECT_EQ(starter.Refusal(wget, arguments), std::nullopt);
  EXPECT_EQ(
      starter.Start(wget, arguments,
                    options.run_wget_minimize.checked() ? ShowMode::kMinimized
                                                        : ShowMode::kNormal),
      std::nullopt);
  Started started;
  EXPECT_EQ(launcher.requests.size(), 1u);
  if (launcher.requests.empty()) return started;
  started.request = launcher.requests[0];
  const std::string_view option = platform::kHandOverOption;
  for (std::string& argument : started.request.arguments) {
    if (!argument.starts_with(option)) continue;
    const fs::path file = argument.substr(option.size());
    EXPECT_EQ(file.parent_path(), HandOverFolder());
    const auto secrets = platform::WgetSecrets::FromHandOver(ReadFile(file));
    EXPECT_TRUE(secrets) << file;
    if (secrets) started.secrets = *secrets;
    fs::remove(file);
    argument = kHandOverArgument;
  }
  return started;
}

class WgetLaunchRequestTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(WgetLaunchRequestTest, RunsWgetInATerminalWhenThereIsOne) {
  TempDir dir;
  std::optional<fs::path> terminal;
  if (GetParam().terminal)
    terminal = TerminalChain(dir.path(), *GetParam().terminal);
  // Answers for the terminal itself and leaves the other names to OnlyWget. It captures by
  // reference, which is enough as it is used only while this test runs.
  const auto find = [&](std::string_view name) -> std::optional<fs::path> {
    if (name == "x-terminal-emulator") return terminal;
    return OnlyWget(name);
  };
  controls::Form window("Korvel");
  OptionSet options(window);
  options.user_agent.SetChecked(true);
  options.name_user_agent.SetText("My agent");
  options.url.SetText("http://h/");
  options.download_folder.SetText("/my dl");
  options.run_wget_minimize.SetChecked(GetParam().minimized);
  const Started started = StartedFor(options, find, GetParam().launcher);
  // No log-in is switched on in this test, so nothing may be handed over, whether korvel-wget is
  // in use or not.
  EXPECT_TRUE(started.secrets.empty());
  const LaunchRequest* request = &started.request;
  // What runs when there is no terminal. With one, the terminal becomes the program and this moves
  // into its arguments behind -e.
  const fs::path alone = GetParam().launcher ? kLauncher : kWget;
  EXPECT_EQ(request->program, terminal ? terminal->string() : alone.string());
  EXPECT_EQ(request->arguments, GetParam().expected);
  EXPECT_EQ(request->working_directory, "");
  EXPECT_EQ(request->show,
            GetParam().minimized ? ShowMode::kMinimized : ShowMode::kNormal);
}

// What wget itself gets in each case above; the cases differ only in what stands in front.
const Strings kArguments = {"-UMy agent", "http://h/", "-P/my dl"};

// Joins two lists in reading order. The front is taken by value because it is extended and
// returned.
Strings After(Strings front, const Strings& back = kArguments) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WgetLaunchRequestTest,
    ::testing::Values(
        LaunchCase{"no_terminal_minimized", std::nullopt, true, false,
                   kArguments},
        LaunchCase{"no_terminal_normal", std::nullopt, false, false,
                   kArguments},
        LaunchCase{"xterm_minimized", "xterm", true, false,
                   After({"-iconic", "-e", kWget.string()})},
        LaunchCase{"xterm_normal", "xterm", false, false,
                   After({"-e", kWget.string()})},
        LaunchCase{"other_terminal_minimized", "mate-terminal.wrapper", true,
                   false, After({"-e", kWget.string()})},
        LaunchCase{"no_terminal_through_the_launcher", std::nullopt, true, true,
                   After({"--window=none", "--url=http://h/", kWget.string()})},
        LaunchCase{
            "xterm_through_the_launcher", "xterm", true, true,
            After({"-iconic", "-e", kLauncher.string(), "--window=minimized",
                   "--url=http://h/", kWget.string()})},
        LaunchCase{"shown_xterm_through_the_launcher", "xterm", false, true,
                   After({"-e", kLauncher.string(), "--window=shown",
                          "--url=http://h/", kWget.string()})}),
    [](const auto& row) { return row.param.name; });

// Which log-ins are on, and wget's arguments that remain.
struct Login {
  // With both log-ins on, the proxy's user name comes before the HTTP one in the arguments, and
  // the passwords have no place in that list.
  std::string name;
  bool http;
  bool proxy;
  Strings arguments;
};

struct Secret {
  std::string name;
  std::string text;
};

// Combines 2 ways to run, 4 log-ins and 7 passwords into 56 tests.
class PasswordLaunchTest
    : public ::testing::TestWithParam<std::tuple<bool, Login, Secret>> {};

TEST_P(PasswordLaunchTest, PasswordsTravelInTheHandOverOnly) {
  const auto& [with_terminal, login, secret] = GetParam();
  // Different texts, so that each must reach its own place.
  const std::string http = secret.text;
  // The proxy password starts with the HTTP one. A mix-up of the two is noticed, and the search
  // for secret.text at the end of the test finds either of them.
  const std::string proxy = secret.text + "§";
  TempDir dir;
  std::optional<fs::path> terminal;
  if (with_terminal) terminal = TerminalChain(dir.path(), "xterm");
  const auto find = [&](std::string_view name) -> std::optional<fs::path> {
    if (name == "x-terminal-emulator") return terminal;
    return OnlyWget(name);
  };
  controls::Form window("Korvel");
  OptionSet options(window);
  options.url.SetText("http://h/f");
  // Both passwords are filled in below even where the log-in is off, so those cases also prove
  // that a password in an unused field is not handed over.
  options.enable_http_passw.SetChecked(login.http);
  options.http_login.SetText("user");
  options.http_passw.SetText(http);
  options.enable_proxy_passw.SetChecked(login.proxy);
  options.proxy_login.SetText("puser");
  options.proxy_passw.SetText(proxy);

  const Started started = StartedFor(options, find, true);
  const LaunchRequest& request = started.request;
  // The expected list is built from the inside out: first the options for korvel-wget with wget's
  // path and arguments, then the hand-over argument in front of these, and last the terminal's
  // part in front of everything. With a terminal and a log-in the result reads -iconic, -e,
  // korvel-wget, the hand-over argument, --window=minimized, --url, wget and its arguments.
  Strings expected =
      After(LauncherOptions(terminal ? "minimized" : "none", "http://h/f"),
            After({kWget.string()}, login.arguments));
  if (login.http || login.proxy)
    expected.insert(expected.begin(), kHandOverArgument);
  if (terminal)
    expected = After({"-iconic", "-e", kLauncher.string()}, expected);
  EXPECT_EQ(request.program,
            terminal ? terminal->string() : kLauncher.string());
  EXPECT_EQ(request.arguments, expected);
  // A password that was not switched on must be missing from the hand-over, which this comparison
  // tells apart from one that is present.
  platform::WgetSecrets secrets;
  if (login.http) secrets.http_password = http;
  if (login.proxy) secrets.proxy_password = proxy;
  EXPECT_EQ(started.secrets, secrets);
  // An empty text is found at the start of any string, so the search below would fail for each
  // argument.
  if (secret.text.empty()) return;
  // StartedFor has already replaced the hand-over file's changing name by a fixed text, so that
  // name cannot contain the password by chance.
  for (const std::string& argument : request.arguments) {
    EXPECT_EQ(argument.find(secret.text), std::string::npos) << argument;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordLaunchTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            Login{"none", false, false, {"http://h/f"}},
            Login{"http", true, false, {"--http-user=user", "http://h/f"}},
            Login{"proxy", false, true, {"--proxy-user=puser", "http://h/f"}},
            Login{"both",
                  true,
                  true,
                  {"--proxy-user=puser", "--http-user=user", "http://h/f"}}),
        ::testing::Values(Secret{"plain", "s3cret"},
                          Secret{"blanks", "pa ss wo rd"},
                          Secret{"quotes", "q\"uo'te\""},
                          Secret{"backslashes", "\\back\\slash\\"},
                          Secret{"equals", "a=b="},
                          Secret{"cyrillic", "пароль"}, Secret{"empty", ""})),
    [](const auto& row) {
      // Gives names such as terminal_both_cyrillic or alone_http_plain. Turning the first piece
      // into a std::string is what lets + join the rest.
      return std::string(std::get<0>(row.param) ? "terminal_" : "alone_") +
             std::get<1>(row.param).name + "_" + std::get<2>(row.param).name;
    });

// A login inside the URL: what stays on the command line and what goes
// whole into wget's URL list, as wget reads such a URL. Measured with wget
// 1.21: the login ends at the first "@" unless a "/", "?" or "#" comes
// first; a URL with a name but no password takes the fields' password, as
// wget does it.
struct UrlLoginCase {
  std::string name;
  std::string url;
  bool fields;    // the HTTP login fields on: user F, password G
  Strings after;  // wget's arguments
  std::optional<std::string> http_password;  // the startup file's
  bool listed;  // the URL goes into the URL list rather than the arguments
};

void PrintTo(const UrlLoginCase& c, std::ostream* out) { *out << c.name; }

class UrlLoginLaunchTest : public ::testing::TestWithParam<UrlLoginCase> {};

// Derives both halves of the result from one case: what the hand-over file holds and what is left
// on the command line. A listed URL may appear in the second half only with its password masked.
TEST_P(UrlLoginLaunchTest, KeepsTheUrlsPasswordOffTheCommandLine) {
  controls::Form window("Korvel");
  OptionSet options(window);
  options.url.SetText(GetParam().url);
  options.enable_http_passw.SetChecked(GetParam().fields);
  options.http_login.SetText("F");
  options.http_passw.SetText("G");
  const Started started = StartedFor(options, &OnlyWget, true);
  platform::WgetSecrets secrets;
  secrets.http_password = GetParam().http_password;
  // The complete URL goes into the hand-over, not just its password, so nothing has to be taken
  // apart or encoded anew.
  if (GetParam().listed) secrets.url = GetParam().url;
  // This flag goes together with a listed URL; a password that comes from the fields alone does
  // not set it.
  secrets.leave_out_askpass = GetParam().listed;
  EXPECT_EQ(started.secrets, secrets);
  Strings after = GetParam().after;
  // A URL that is not listed remains the last of wget's arguments, behind the log-in name if there
  // is one.
  if (!GetParam().listed) after.push_back(GetParam().url);
  // The notification names the URL with its password masked, as the
  // command log does.
  Strings arguments =
      After(LauncherOptions(
                "none", WithMaskedUrlPassword(GetParam().url, kPasswordMask)),
            After({kWget.string()}, after));
  if (!secrets.empty()) arguments.insert(arguments.begin(), kHandOverArgument);
  EXPECT_EQ(started.request.arguments, arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlLoginLaunchTest,
    ::testing::Values(
        UrlLoginCase{
            "http", "http://user:pw@h/f", false, {}, std::nullopt, true},
        UrlLoginCase{
            "https", "https://user:pw@h/f", false, {}, std::nullopt, true},
        UrlLoginCase{"ftp", "ftp://user:pw@h/f", false, {}, std::nullopt, true},
        UrlLoginCase{
            "ftps", "ftps://user:pw@h/f", false, {}, std::nullopt, true},
        UrlLoginCase{"scheme_in_capitals",
                     "HTTPS://user:pw@h/f",
                     false,
                     {},
                     std::nullopt,
                     true},
        UrlLoginCase{"percent_encoded",
                     "http://u%40x:p%40q%3Ar%20s%25@h/",
                     false,
                     {},
                     std::nullopt,
                     true},
        UrlLoginCase{"nul_and_broken_escapes_stay",
                     "http://u:a%00b%zz%4@h/",
                     false,
                     {},
                     std::nullopt,
                     true},
        UrlLoginCase{
            "cyrillic", "http://u:пароль@h/", false, {}, std::nullopt, true},
        UrlLoginCase{"semicolon_and_colon",
                     "ftp://u:a;b:c@h/f;type=i",
                     false,
                     {},
                     std::nullopt,
                     true},
        // Whole, as written: wget decodes it as on its command line.
        UrlLoginCase{"encoded_line_break_and_blank",
                     "http://u:%20s3%0Acret@h/f",
                     false,
                     {},
                     std::nullopt,
                     true},
        UrlLoginCase{
            "empty_password", "http://u:@h/", false, {}, std::nullopt, true},
        UrlLoginCase{"first_at_ends_the_login",
                     "http://u:p@q@h/",
                     false,
                     {},
                     std::nullopt,
                     true},
        UrlLoginCase{
            "user_alone", "http://u@h/", false, {}, std::nullopt, false},
        UrlLoginCase{
            "at_in_the_path", "http://h/a:b@c", false, {}, std::nullopt, false},
        UrlLoginCase{"at_in_the_query",
                     "http://h?x=u:p@y",
                     false,
                     {},
                     std::nullopt,
                     false},
        UrlLoginCase{"at_in_the_fragment",
                     "http://h#u:p@y",
                     false,
                     {},
                     std::nullopt,
                     false},
        UrlLoginCase{"scheme_wget_does_not_know",
                     "gopher://u:p@h/",
                     false,
                     {},
                     std::nullopt,
                     false},
        UrlLoginCase{"url_and_fields",
                     "http://user:pw@h/f",
                     true,
                     {"--http-user=F"},
                     "G",
                     true},
        UrlLoginCase{"url_name_and_fields",
                     "http://user@h/f",
                     true,
                     {"--http-user=F"},
                     "G",
                     false}),
    [](const auto& row) { return row.param.name; });

// The rig gives the URL history a function that removes the password before an item is stored; the
// text in the field is not changed by it.
TEST_F(WithLauncherTest, TheUrlHistoryKeepsNoPasswordWhileTheFieldDoes) {
  options().url.SetText("http://user:s3cret@h/f");
  Start();
  EXPECT_EQ(rig_.urls.items(), Strings{"http://user@h/f"});
  EXPECT_EQ(options().url.text(), "http://user:s3cret@h/f");
  // Again with another password: the same item, moved to the top.
  options().url.SetText("http://other/");
  Start();
  options().url.SetText("http://user:n3w@h/f");
  Start();
  // The two URLs differ only in their passwords, so they are equal once these are removed. The
  // duplicate is looked for in the shortened text; comparing the typed text would leave the same
  // item in the list twice.
  EXPECT_EQ(rig_.urls.items(), (Strings{"http://user@h/f", "http://other/"}));
}

struct ViewLogCase {
  std::string name;
  // Chooses where the log is looked for, while the next field puts files into the test's folder.
  // Setting the two separately allows a log in a place that is not the one asked for.
  std::function<void(OptionSet&)> set;
  std::function<void(const TempDir&)> make;
  std::optional<std::string> opened;  // relative to the current folder
};

void PrintTo(const ViewLogCase& c, std::ostream* out) { *out << c.name; }

class ViewLogTest : public StartTest,
                    public ::testing::WithParamInterface<ViewLogCase> {};

// The launcher is expected to get the full path below dir_, also when the option holds a relative
// folder. For the folder "-o x" this matters: a full path begins with a slash, so it cannot be
// taken for an option.
TEST_P(ViewLogTest, OpensAnExistingLogFileOrSaysThereIsNone) {
  GetParam().make(dir_);
  GetParam().set(options());
  rig_.ViewLog();
  if (GetParam().opened) {
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(launcher_.requests, std::vector{platform::OpenWithDesktop(
                                      (dir_ / *GetParam().opened).string())});
  } else {
    EXPECT_TRUE(launcher_.requests.empty());
    // A missing log is shown without an icon, unlike the failures of Start, which carry the error
    // icon.
    EXPECT_EQ(shown(),
              (std::vector<Shown>{{"Лог-файл отсутствует\r\nОткройте вкладку "
                                   "\"Управление\" для установки данной опции.",
                                   MessageIcon::kNone}}));
  }
}

// Makes the folder as well, if it does not exist yet; for "." there is nothing to make.
void LogIn(const TempDir& dir, const std::string& folder) {
  fs::create_directories(dir / folder);
  WriteFile(dir / folder / "wget.log", "old log");
}

void NoFiles(const TempDir&) {}

void KeepOptions(OptionSet&) {}

// Only the place that the options name is looked at: with the folder dl, a log in the current
// folder is not opened in its stead. The name alone is not enough either, as a folder called
// wget.log counts as no log. Whether save_log is on makes no difference to a log that is already
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewLogTest,
    ::testing::Values(
        ViewLogCase{"marker_current_folder",
                    [](OptionSet& o) { o.save_log.SetChecked(true); },
                    [](const TempDir& d) { LogIn(d, "."); }, "wget.log"},
        ViewLogCase{"download_folder",
                    [](OptionSet& o) { o.download_folder.SetText("dl"); },
                    [](const TempDir& d) { LogIn(d, "dl"); }, "dl/wget.log"},
        ViewLogCase{"wget_folder_whatever_the_folder",
                    [](OptionSet& o) {
                      o.download_folder.SetText("dl");
                      // Overrides the download folder for the log's place. A log exists in both
                      // places in this case, so looking in the wrong one would open dl/wget.log
                      // instead of failing to find anything.
                      o.log_dir.wget.SetChecked(true);
                    },
                    [](const TempDir& d) {
                      LogIn(d, ".");
                      LogIn(d, "dl");
                    },
                    "wget.log"},
        ViewLogCase{"folder_named_like_an_option",
                    [](OptionSet& o) { o.download_folder.SetText("-o x"); },
                    [](const TempDir& d) { LogIn(d, "-o x"); },
                    "-o x/wget.log"},
        ViewLogCase{"old_log_with_save_log_off", KeepOptions,
                    [](const TempDir& d) { LogIn(d, "."); }, "wget.log"},
        ViewLogCase{"no_log", KeepOptions, NoFiles, std::nullopt},
        ViewLogCase{"log_in_the_other_place",
                    [](OptionSet& o) { o.download_folder.SetText("dl"); },
                    [](const TempDir& d) { LogIn(d, "."); }, std::nullopt},
        ViewLogCase{
            "a_folder_named_wget_log", KeepOptions,
            [](const TempDir& d) { fs::create_directory(d / "wget.log"); },
            std::nullopt}),
    [](const auto& row) { return row.param.name; });

// --- Wget2 as wget ---------------------------------------------------------

// A `wget` that answers --version as Wget2 does.
const fs::path& Wget2Program() {
  // Both statics are made once, on the first call, and shared by the tests after it. The folder
  // must stand before the program, which is written into it.
  static const TempDir folder;
  static const fs::path program = [] {
    // A real script is needed, because the finder still reports it under the plain name wget; only
    // its answer makes it a Wget2. It prints the same line whatever its arguments are.
    testing::WriteExecutable(
        folder / "wget",
        "#!/bin/sh\necho 'GNU Wget2 1.99.1 - multithreaded "
        "metalink/file/website downloader'\n");
    return folder / "wget";
  }();
  return program;
}

std::optional<fs::path> OnlyWget2(std::string_view name) {
  if (name == "wget") return Wget2Program();
  return std::nullopt;
}

// korvel-wget is found here too, so a log-in is not refused for want of it.
class Wget2StartTest : public StartTest {
 protected:
  Wget2StartTest() : StartTest(&OnlyWget2, {}, &WithLauncher) {}
};

TEST_F(Wget2StartTest, RefusesFtpAndSaysWget2HasNone) {
  options().save_command.SetChecked(true);
  // The second URL has its scheme in capitals, so the comparison of the scheme has to ignore case.
  // The rig is the same for both, hence two messages in the list below.
  for (const char* url : {"ftp://h/f", "FTPS://h/f"}) {
    options().url.SetText(url);
    Start();
  }
  EXPECT_EQ(shown(), (std::vector<Shown>{
                         {std::string(ui::kNoFtpMessage), MessageIcon::kError},
                         {std::string(ui::kNoFtpMessage), MessageIcon::kError},
                     }));
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_TRUE(rig_.urls.items().empty());
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "no command log";
}

// The command log shows the command that ran: the program's name and the
// parameter text composed for Wget2; korvel-wget is told which downloader
// it starts, and gets the password in the hand-over file as ever.
TEST_F(Wget2StartTest, ComposesForWget2AndLogsWhatRan) {
  options().save_command.SetChecked(true);
  options().def_proxy.SetChecked(false);
  // Switched on, yet neither the log nor the arguments expected below contain anything for it.
  options().ignore_context_lenght.SetChecked(true);
  Login("s3 cret");
  Start();
  EXPECT_TRUE(shown().empty());
  // Differs from the log for Wget 1.x in the program's name, which is wget without .exe, and in
  // the option for the masked password, which is --http-password here and --http-passwd there.
  EXPECT_EQ(ReadFile(dir_ / "option.log"),
            "wget --no-proxy --http-user=user \"--http-password=********\" "
            "http://h/f\r\n");
  ASSERT_EQ(launcher_.requests.size(), 1u);
  const LaunchRequest& request = launcher_.requests[0];
  // The first argument is read right after this, so an empty list has to end the test here.
  ASSERT_FALSE(request.arguments.empty());
  const fs::path hand_over =
      request.arguments[0].substr(platform::kHandOverOption.size());
  // --downloader=wget2 stands between the launcher's other options and the path of the program.
  // For Wget 1.x no such argument is expected.
  EXPECT_EQ(request, (LaunchRequest{kLauncher.string(),
                                    {request.arguments[0], "--window=none",
                                     "--url=http://h/f", "--downloader=wget2",
                                     Wget2Program().string(), "--no-proxy",
                                     "--http-user=user", "http://h/f"},
                                    "",
                                    ShowMode::kMinimized}));
  EXPECT_EQ(ReadFile(hand_over), "http_password=s3 cret\n");
  fs::remove(hand_over);
}

// Wget2 reads a password in double quotes as it stands: one with blanks
// at its ends, which Wget 1.x could not be given, goes.
TEST_F(Wget2StartTest, TakesAPasswordWithBlanksAtItsEnds) {
  // With Wget 1.x a blank at either end is refused as unusable; see the cases leading_blank and
  // trailing_blank.
  Login(" s3cret ");
  Start();
  EXPECT_TRUE(shown().empty());
  ASSERT_EQ(launcher_.requests.size(), 1u);
  const fs::path hand_over = launcher_.requests[0].arguments[0].substr(
      platform::kHandOverOption.size());
  // Both blanks must arrive in the file, the second one right before the line end, so nothing on
  // the way may trim the text.
  EXPECT_EQ(ReadFile(hand_over), "http_password= s3cret \n");
  fs::remove(hand_over);
  // A line break remains unusable for Wget2 as well. The first start showed no message, so the
  // list below holds just this one.
  Login("line\nbreak");
  Start();
  EXPECT_EQ(shown(), (std::vector<Shown>{{std::string(kPasswordUnusableMessage),
                                          MessageIcon::kError}}));
}

}  // namespace
}  // namespace korvel::core
