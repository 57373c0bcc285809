// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-wget run for real in front of a recording wget: what wget is
// started with, what its environment holds, the startup file it is given,
// whose child it is and which descriptors it inherits; and how korvel-wget
// ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/wget_launcher_command.h"
#include "platform/wget_passwords.h"
#include "test_support.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunProcess;
using testing::SplitAtNul;
using testing::TempDir;
using testing::WriteExecutable;
using testing::WriteFile;

// The arguments Command() puts last on the command line and ConfigTest expects back unchanged. The
// second one holds a space and double quotes, so a launcher that joined the arguments into one
// string and split them again would be caught.
const Strings kArguments = {"--http-user=user", "-UMy \"agent\"", "http://h/f"};

std::string WithFolder(std::string text, const fs::path& folder) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, folder.string());
  }
  return text;
}

// A folder with a wget that records its arguments, the environment it
// began with (as /proc shows it to others), the file --config names, its
// parent and the descriptors it holds, and a hand-over folder of the
// user's own.
class WgetLauncherTest : public ::testing::Test {
 protected:
  // Lays out what the test bodies take for granted before korvel-wget starts: a home folder, the
  // hand-over folder and the recording wget.
  WgetLauncherTest() {
    fs::create_directory(dir_ / "home");
    fs::create_directory(hand_over_folder_);
    // Sets mode 0700 outright, since a folder made by create_directory gets its mode from the
    // umask and would differ from machine to machine.
    fs::permissions(hand_over_folder_, fs::perms::owner_all);
    const std::string out = dir_.path().string();
    // The script's records are the sole link between the started wget and the checks. Arguments
    // are written with a NUL after each, so blanks and quotes in them stay unambiguous. wget.args
    // comes first and is created even for an empty argument list; wget.config and wget.urls appear
    // only when their option was given, so a missing file means a missing option. $$ stays the
    // shell's own number inside the loops, so the descriptors listed are the shell's and not those
    // of readlink. Status 3 at the end is what ConfigTest looks for.
    WriteExecutable(
        dir_ / "wget",
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
            out +
            "/wget.args'\n"
            "/bin/cat /proc/$$/environ > '" +
            out +
            "/wget.environ'\n"
            "echo $PPID > '" +
            out +
            "/wget.parent'\n"
            "for fd in /proc/$$/fd/*; do /bin/readlink \"$fd\"; done > '" +
            out +
            "/wget.fds'\n"
            "for a in \"$@\"; do case $a in --config=*)\n"
            "  /bin/cat \"${a#--config=}\" > '" +
            out +
            "/wget.config';;\n"
            "  --input-file=*) /bin/cat \"${a#--input-file=}\" > '" +
            out +
            "/wget.urls';; esac; done\n"
            "exit 3\n");
  }

  // A hand-over file as Korvel makes it.
  fs::path HandOver(const std::string& text) {
    // The same name that FailureTest::MakeHandOver() uses, so both suites hand korvel-wget a path
    // of the same form.
    const fs::path file = hand_over_folder_ / "wget-0123abcd";
    WriteFile(file, text);
    // Mode 0600 is needed for the file to be taken: with 0644 korvel-wget refuses it, as the case
    // hand_over_others_may_read shows.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return file;
  }

  // The environment korvel-wget runs in; "@" stands for the test folder.
  Strings Environment(const Strings& variables) const {
    // Keyed by name so that a case's variable replaces the default instead of standing beside it:
    // {"WGETRC=@/custom.rc"} takes the place of the empty "WGETRC=", and HOME, SYSTEM_WGETRC and
    // MARKER stay. Two entries of one name in a block would leave it open which of them a program
    // sees.
    std::map<std::string, std::string> by_name;
    for (const Strings& entries :
         {Strings{"HOME=@/home", "SYSTEM_WGETRC=@/system.rc",
                  "WGETRC=", "MARKER=kept"},
          variables}) {
      for (const std::string& entry : entries) {
        // The name ends at the first "=", so a value may hold more of them. The defaults are
        // walked first and the case's entries second, which is what lets the latter win.
        by_name[entry.substr(0, entry.find('='))] =
            WithFolder(entry, dir_.path());
      }
    }
    Strings environment;
    // The map's keys have done their work here; each value is already the whole "NAME=value"
    // entry.
    for (const auto& [name, entry] : by_name) environment.push_back(entry);
    return environment;
  }

  // korvel-wget's arguments: the hand-over option when given, then wget
  // and its arguments.
  Strings Command(const std::optional<fs::path>& hand_over,
                  const Strings& wget = {"@/wget"}) const {
    // The order matters: korvel-wget's own options have to stand before the wget to run, because
    // what follows wget belongs to wget.
    Strings argv = {KORVEL_WGET_LAUNCHER};
    if (hand_over) {
      // Option and path form one argument, with nothing put between them, so the constant has to
      // bring its own separator.
      argv.push_back(std::string(platform::kHandOverOption) +
                     hand_over->string());
    }
    // These strings may begin with options of korvel-wget, as in {"--downloader=wget2", "@/wget"};
    // an option without "@" passes through WithFolder() unchanged.
    for (const std::string& w : wget) {
      argv.push_back(WithFolder(w, dir_.path()));
    }
    // Added without WithFolder(), so that what wget records can be compared with kArguments
    // directly.
    argv.insert(argv.end(), kArguments.begin(), kArguments.end());
    return argv;
  }

  // Runs korvel-wget to its end, so the script's records are complete when this returns. The test
  // folder is handed over as the place to run in: the cases with "url_list=my list.txt" name their
  // list relative to it.
  testing::ProcessResult Run(const std::optional<fs::path>& hand_over,
                             const Strings& variables = {},
                             const Strings& wget = {"@/wget"}) {
    return RunProcess(Command(hand_over, wget), dir_.path(),
                      Environment(variables));
  }

  // Rests on wget.args being the first thing the script writes. The folder is new for each test,
  // so the file cannot come from an earlier run.
  bool WgetRan() const { return fs::exists(dir_ / "wget.args"); }
  Strings WgetArguments() const {
    return SplitAtNul(ReadFile(dir_ / "wget.args"));
  }
  // /proc gives the environment as entries that each end in a NUL, the form in which the script
  // writes its arguments, so one splitter serves both.
  Strings WgetEnvironment() const {
    return SplitAtNul(ReadFile(dir_ / "wget.environ"));
  }

  TempDir dir_;
  // Has to be declared after dir_: members are initialised in the order of their declaration, and
  // this path is built from dir_.
  const fs::path hand_over_folder_ = dir_ / "run";
};

// One row of the table below. The rows fill the members by position, so their order here is part
// of the table's format; the members with defaults come last so that most rows can leave them out.
struct ConfigCase {
  std::string name;
  std::optional<std::string> hand_over;      // no value: none given
  std::map<std::string, std::string> files;  // below the test folder
  // The startup file wget is given, "<etc>" standing for the lines of
  // /etc/wgetrc; no value: wget is given none.
  std::optional<std::string> config;
  Strings variables = {};
  // The URL list wget is given after its arguments; no value: none.
  std::optional<std::string> urls = std::nullopt;
  // What stands before wget's arguments.
  Strings wget = {"@/wget"};
};

// GoogleTest finds this by argument lookup and uses it when it prints a parameter. Without it a
// row would be shown as raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigTest : public WgetLauncherTest,
                   public ::testing::WithParamInterface<ConfigCase> {};

// Sets up one row's files, runs korvel-wget once and then checks the records: arguments, startup
// file, URL list, descriptors and environment. The password has to turn up in the startup file, or
// in the URL list for a URL, and nowhere else.
TEST_P(ConfigTest, PasswordsReachWgetOnlyInItsStartupFile) {
  for (const auto& [name, content] : GetParam().files) {
    WriteFile(dir_ / name, content);
  }
  // Stays empty when the row has no hand-over text, and Command() then leaves the option out
  // altogether.
  std::optional<fs::path> hand_over;
  if (GetParam().hand_over) hand_over = HandOver(*GetParam().hand_over);
  const auto result = Run(hand_over, GetParam().variables, GetParam().wget);
  // korvel-wget ends with wget's exit status.
  ASSERT_EQ(result.exit_code, 3) << result.output;
  // Holds for rows without a hand-over file too, since the folder is then empty from the start.
  EXPECT_TRUE(fs::is_empty(hand_over_folder_)) << "read and removed at once";

  const Strings arguments = WgetArguments();
  // With nothing to pass on, wget must be started exactly as asked: no option added and, as the
  // script then writes no wget.config, no startup file read.
  if (!GetParam().config) {
    EXPECT_EQ(arguments, kArguments);
    EXPECT_FALSE(fs::exists(dir_ / "wget.config"));
  } else {
    // Stops here on an empty list, because the lines below take its first and last elements.
    ASSERT_FALSE(arguments.empty());
    // Opened through korvel-wget, wget's parent: none but the same user
    // may open that path.
    const std::string parent = ReadFile(dir_ / "wget.parent");
    // The record of $PPID ends with a line end, which substr drops: "4711\n" gives the pattern
    // --config=/proc/4711/fd/[0-9]+. MatchesRegex has to match the whole argument, so nothing may
    // follow the descriptor's number. The option must also come first, before the user's
    // arguments.
    EXPECT_THAT(arguments[0],
                ::testing::MatchesRegex("--config=/proc/" +
                                        parent.substr(0, parent.size() - 1) +
                                        "/fd/[0-9]+"));
    Strings expected_arguments = kArguments;
    if (GetParam().urls) {
      // The descriptor's number cannot be known beforehand, so the real argument is copied into
      // the expected list and its form is checked on its own just below. In a row without urls
      // nothing is added, and a stray --input-file would make the comparison of the whole list
      // fail.
      expected_arguments.push_back(arguments.back());
      EXPECT_THAT(arguments.back(),
                  ::testing::MatchesRegex("--input-file=/proc/" +
                                          parent.substr(0, parent.size() - 1) +
                                          "/fd/[0-9]+"));
      EXPECT_EQ(ReadFile(dir_ / "wget.urls"), *GetParam().urls);
    }
    // Leaves out --config, already checked, and demands the user's arguments in their order with
    // the URL list, if there is one, after them.
    EXPECT_EQ(Strings(arguments.begin() + 1, arguments.end()),
              expected_arguments);
    std::string expected = *GetParam().config;
    // Rows with "<etc>" depend on the machine the test runs on, so the real file is put in at this
    // point. Where /etc/wgetrc is missing the mark becomes nothing, and "<etc>http_password =
    // pw\n" is expected as "http_password = pw\n".
    if (const auto at = expected.find("<etc>"); at != std::string::npos) {
      std::string etc =
          fs::exists("/etc/wgetrc") ? ReadFile("/etc/wgetrc") : "";
      // A last line without its line end gets one, as korvel-wget must do it as well: otherwise
      // the next setting would be glued to it.
      if (!etc.empty() && !etc.ends_with('\n')) etc += '\n';
      // 5 is the length of "<etc>".
      expected.replace(at, 5, etc);
    }
    EXPECT_EQ(ReadFile(dir_ / "wget.config"), expected);
  }
  // Nothing wget starts can inherit the startup file.
  EXPECT_THAT(ReadFile(dir_ / "wget.fds"), ::testing::Not(HasSubstr("memfd:")));

  // This is the environment wget began with, so a variable removed only after the start would
  // still be seen here. MARKER shows that unrelated variables get through.
  const Strings environment = WgetEnvironment();
  EXPECT_THAT(environment, ::testing::Contains("MARKER=kept"));
  // The search for s3cr3t has force in the rows whose password holds that word; the rows with
  // plain "pw" are about the form of the startup file.
  for (const std::string& entry : environment) {
    EXPECT_FALSE(entry.starts_with("KORVEL_WGET_")) << entry;
    EXPECT_EQ(entry.find("s3cr3t"), std::string::npos) << entry;
  }
}

// The home file has no line end after its last line on purpose: the password must still begin a
// line of its own in the merged file. custom.rc is read only when WGETRC names it, so "tries = 3"
// in a result tells that it was.
const std::map<std::string, std::string> kStartupFiles = {
    {"system.rc", "passive_ftp = on\n"},
    {"home/.wgetrc", "header = X-Test: from-wgetrc"},
    {"custom.rc", "tries = 3\n"}};

// Three lines set the askpass program, in different spellings: plain, with leading blanks,
// capitals, a dash and a tab, and without any separator. With "use_askpass=off" those three go,
// while the comment and the longer name use_askpass_not stay, so matching a mere part of the line
// would fail.
const std::map<std::string, std::string> kAskpassFiles = {
    {"system.rc", "use_askpass = /usr/bin/system-askpass\npassive_ftp = on\n"},
    {"home/.wgetrc",
     "header = X-Test: from-wgetrc\n  Use-AskPass\t= /home/askpass\n"
     "useaskpass=/x\n# use_askpass = /comment\nuse_askpass_not = 1\n"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTest,
    ::testing::Values(
        ConfigCase{"no_hand_over_runs_wget_as_it_is", std::nullopt,
                   kStartupFiles, std::nullopt},
        ConfigCase{"http_after_the_system_and_user_files",
                   "http_password=pa ss\"wörd\\ = x s3cr3t\n", kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = pa ss\"wörd\\ = x s3cr3t\n"},
        ConfigCase{"proxy", "proxy_password=пр'окси s3cr3t\n", kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "proxy_password = пр'окси s3cr3t\n"},
        ConfigCase{"ftp", "ftp_password=ftp s3cr3t\n", kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "ftp_password = ftp s3cr3t\n"},
        ConfigCase{"each_its_own",
                   "proxy_password=second s3cr3t\nhttp_password=first s3cr3t\n",
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = first s3cr3t\n"
                   "proxy_password = second s3cr3t\n"},
        ConfigCase{"empty_password", "http_password=\n", kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = \n"},
        ConfigCase{"wgetrc_variable_replaces_the_home_file",
                   "http_password=pw\n",
                   kStartupFiles,
                   "passive_ftp = on\ntries = 3\nhttp_password = pw\n",
                   {"WGETRC=@/custom.rc"}},
        ConfigCase{"missing_system_file_falls_back_to_etc",
                   "http_password=pw\n",
                   kStartupFiles,
                   "<etc>header = X-Test: from-wgetrc\nhttp_password = pw\n",
                   {"SYSTEM_WGETRC=@/none.rc"}},
        ConfigCase{"no_startup_files",
                   "http_password=pw\n",
                   {},
                   "<etc>http_password = pw\n"},
        // The URL's own password: wget would ask no askpass program for it.
        ConfigCase{"url_password_leaves_use_askpass_out",
                   "http_password=pw\nuse_askpass=off\n", kAskpassFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "# use_askpass = /comment\nuse_askpass_not = 1\n"
                   "http_password = pw\n"},
        ConfigCase{"fields_password_keeps_use_askpass", "http_password=pw\n",
                   kAskpassFiles,
                   "use_askpass = /usr/bin/system-askpass\npassive_ftp = on\n"
                   "header = X-Test: from-wgetrc\n  Use-AskPass\t= "
                   "/home/askpass\nuseaskpass=/x\n# use_askpass = /comment\n"
                   "use_askpass_not = 1\nhttp_password = pw\n"},
        // Wget2 reads its own startup files before the --config file, and a
        // value in double quotes as it stands: one that Wget 1.x would trim
        // reaches it whole.
        ConfigCase{"wget2_gets_the_passwords_alone_in_its_form",
                   "http_password= pa ss\"wörd\\ s3cr3t \n"
                   "proxy_password=пр'окси s3cr3t\nuse_askpass=off\n",
                   kAskpassFiles,
                   "http-password = \" pa ss\\\"wörd\\\\ s3cr3t \"\n"
                   "http-proxy-password = \"пр'окси s3cr3t\"\n",
                   {},
                   std::nullopt,
                   {"--downloader=wget2", "@/wget"}},
        ConfigCase{"wget_named_as_such_is_wget_1",
                   "http_password=pw\n",
                   {},
                   "<etc>http_password = pw\n",
                   {},
                   std::nullopt,
                   {"--downloader=wget", "@/wget"}},
        // A URL with its password goes whole into a URL list of its own,
        // the user's list after it.
        ConfigCase{"url_in_a_list_of_its_own",
                   "url=http://u:s3cr3t@h/f\nuse_askpass=off\n",
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n",
                   {},
                   "http://u:s3cr3t@h/f\n"},
        ConfigCase{"users_list_after_the_url",
                   "http_password=pw\nurl=http://u:s3cr3t@h/f\n"
                   "url_list=my list.txt\n",
                   {{"my list.txt", "http://h/a\n  http://h/b"}},
                   "<etc>http_password = pw\n",
                   {},
                   "http://u:s3cr3t@h/f\nhttp://h/a\n  http://h/b"},
        // Wget2 is given the URL the same way, its startup file holding
        // the passwords alone.
        ConfigCase{"wget2_gets_the_url_in_a_list_of_its_own",
                   "http_password=pw\nurl=http://u:s3cr3t@h/f\n"
                   "url_list=my list.txt\nuse_askpass=off\n",
                   {{"my list.txt", "http://h/a\n"}},
                   "http-password = \"pw\"\n",
                   {},
                   "http://u:s3cr3t@h/f\nhttp://h/a\n",
                   {"--downloader=wget2", "@/wget"}},
        // Stale variables of an earlier version: wiped, passed on to no one.
        ConfigCase{"retired_variables_go",
                   std::nullopt,
                   {},
                   std::nullopt,
                   {"KORVEL_WGET_HTTP_PASSWORD=old s3cr3t",
                    "KORVEL_WGET_PROXY_PASSWORD=older s3cr3t"}}),
    [](const auto& row) { return row.param.name; });

// One way to fail: what is handed over, what is started, and the status, message and leftovers
// expected.
struct FailureCase {
  std::string name;
  // Makes what the hand-over option names; no value: no option.
  std::function<std::optional<fs::path>(WgetLauncherTest&, const fs::path&)>
      hand_over;
  // Passed to Run() as it is, so "@" is replaced here too.
  Strings wget;  // what stands before wget's arguments
  int exit_code;
  std::string says;
  // Tells whether the path must still exist afterwards. What korvel-wget refuses to take stays
  // where it is; a file it has taken is gone even if its text turns out to be damaged or wget
  // cannot be started.
  bool hand_over_stays;
  Strings variables = {};
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureTest : public WgetLauncherTest,
                    public ::testing::WithParamInterface<FailureCase> {
 protected:
  // The rows are built before any test folder exists, so they hold functions, and the path is
  // supplied here once the fixture is there.
  std::optional<fs::path> MakeHandOver() {
    return GetParam().hand_over(*this, hand_over_folder_ / "wget-0123abcd");
  }
};

// The hand-over is made first and its path kept, so that the same path can be looked at again
// after korvel-wget has ended.
TEST_P(FailureTest, SaysWhyAndStartsNoWget) {
  const std::optional<fs::path> hand_over = MakeHandOver();
  const auto result = Run(hand_over, GetParam().variables, GetParam().wget);
  EXPECT_EQ(result.exit_code, GetParam().exit_code) << result.output;
  EXPECT_THAT(result.output, HasSubstr(GetParam().says));
  // Needed beside the exit status: users_list_missing expects 3, which is also what the recording
  // wget ends with, so the status alone would not show that wget was never started.
  EXPECT_FALSE(WgetRan());
  if (hand_over) {
    // symlink_status looks at the link itself. A plain exists() would follow it to /etc/hostname
    // and answer for that file instead.
    EXPECT_EQ(fs::exists(fs::symlink_status(*hand_over)),
              GetParam().hand_over_stays);
  }
}

// Makes the function for a row whose hand-over is a plain file. The text and mode are captured by
// value because the function runs long after this call has returned. The default mode is the 0600
// that korvel-wget accepts, so a row that keeps it fails for another reason than its mode.
std::function<std::optional<fs::path>(WgetLauncherTest&, const fs::path&)> Text(
    const std::string& text,
    fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
  return [=](WgetLauncherTest&, const fs::path& file) {
    WriteFile(file, text);
    fs::permissions(file, mode);
    return std::optional(file);
  };
}

// The statuses tell the stages apart: 2 for a hand-over that cannot be taken or is damaged, 1 for
// a WGETRC that names no file, 3 for a user's list that cannot be read and 127 for a wget that
// cannot be run. A blank at the end of a password counts as damage here, where wget is 1.x, while
// ConfigTest has one accepted for Wget2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(FailureCase{"wgetrc_names_nothing",
                                  Text("http_password=pw\n"),
                                  {"@/wget"},
                                  1,
                                  "WGETRC points to",
                                  false,
                                  {"WGETRC=@/missing.rc"}},
                      FailureCase{"hand_over_gone",
                                  [](WgetLauncherTest&, const fs::path& file) {
                                    // Names the path without creating anything there.
                                    return std::optional(file);
                                  },
                                  {"@/wget"},
                                  2,
                                  "cannot take the passwords from",
                                  false},
                      FailureCase{"hand_over_others_may_read",
                                  Text("http_password=pw\n", fs::perms(0644)),
                                  {"@/wget"},
                                  2,
                                  "not a hand-over file of the user's own",
                                  true},
                      FailureCase{"hand_over_is_a_fifo",
                                  [](WgetLauncherTest&, const fs::path& file) {
                                    // Opening a fifo for reading waits for a writer by default,
                                    // and there is none here. The row therefore also demands that
                                    // korvel-wget gives its answer instead of hanging.
                                    testing::MakeFifo(file);
                                    return std::optional(file);
                                  },
                                  {"@/wget"},
                                  2,
                                  "not a hand-over file of the user's own",
                                  true},
                      FailureCase{"hand_over_is_a_link",
                                  [](WgetLauncherTest&, const fs::path& file) {
                                    // A link is refused even though it leads to an ordinary file,
                                    // and it must be left in place.
                                    fs::create_symlink("/etc/hostname", file);
                                    return std::optional(file);
                                  },
                                  {"@/wget"},
                                  2,
                                  "cannot take the passwords from",
                                  true},
                      FailureCase{"unknown_name",
                                  Text("password=pw\n"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"twice",
                                  Text("http_password=a\nhttp_password=b\n"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"no_last_line_end",
                                  Text("http_password=pw"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"password_with_a_trailing_blank",
                                  Text("proxy_password=password \n"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"password_with_a_carriage_return_at_its_end",
                                  Text("proxy_password=password\r\n"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"users_list_missing",
                                  Text("url=http://u:pw@h/\nurl_list=none\n"),
                                  {"@/wget"},
                                  3,
                                  "cannot read the URL list none",
                                  false},
                      FailureCase{"url_with_a_trailing_blank",
                                  Text("url=http://u:pw@h/ \n"),
                                  {"@/wget"},
                                  2,
                                  "damaged",
                                  false},
                      FailureCase{"wget_that_cannot_run",
                                  Text("http_password=pw\n"),
                                  {"@/no-wget"},
                                  127,
                                  "cannot run",
                                  false}),
    [](const auto& row) { return row.param.name; });

// Usage errors: no wget named, an unknown option, an unknown value, or an option given twice.
// Where a program is named it is /bin/true, which would end with 0, so status 2 shows that
// korvel-wget stopped before starting it.
TEST(WgetLauncherUsageTest, NeedsWgetAndKnowsItsOptions) {
  for (const Strings& argv :
       {Strings{KORVEL_WGET_LAUNCHER},
        Strings{KORVEL_WGET_LAUNCHER, "--secrets=/nonexistent"},
        Strings{KORVEL_WGET_LAUNCHER, "--window=huge", "/bin/true"},
        Strings{KORVEL_WGET_LAUNCHER, "--window=none", "--window=none",
                "/bin/true"},
        Strings{KORVEL_WGET_LAUNCHER, "--colour=red", "/bin/true"},
        Strings{KORVEL_WGET_LAUNCHER, "--downloader=wget3", "/bin/true"},
        Strings{KORVEL_WGET_LAUNCHER, "--downloader=wget2",
                "--downloader=wget2", "/bin/true"}}) {
    const auto result = RunProcess(argv);
    EXPECT_EQ(result.exit_code, 2) << argv[1];
  }
  // Run once more for its text: the loop looks at the status alone.
  EXPECT_THAT(RunProcess({KORVEL_WGET_LAUNCHER}).output, HasSubstr("usage"));
}

// korvel-wget waits for wget, passes on the signals that ask the download
// to stop, and ends the way wget ended.
struct EndCase {
  std::string name;
  // Comes after the part that reports the start, so whatever it does happens when the test already
  // knows that wget runs.
  std::string wget;         // the body of wget's script
  // No value means that wget ends by itself.
  std::optional<int> sent;  // sent to korvel-wget once wget runs
  // Holds an exit status or a signal, the other left empty: {8, nullopt} is an exit with 8,
  // {nullopt, SIGINT} a death by SIGINT.
  testing::Ending ending;
  // Runs before wget tells that it runs (a trap it sets for the signal).
  std::string before_start = "";
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndTest : public ::testing::TestWithParam<EndCase> {};

// Waits for the script's report, sends the signal if the row has one, and compares how korvel-wget
// ended with how wget was made to end.
TEST_P(EndTest, EndsAsWgetEnds) {
  TempDir dir;
  // Holds the script's process number once it exists. The script writes to a ".part" file and
  // renames it, so the name never appears with its content still missing.
  const fs::path started = dir / "started";
  WriteExecutable(dir / "wget",
                  "#!/bin/sh\n" + GetParam().before_start + "echo $$ > '" +
                      started.string() + ".part'\nmv '" + started.string() +
                      ".part' '" + started.string() + "'\n" + GetParam().wget);
  testing::ChildProcess launcher(
      {KORVEL_WGET_LAUNCHER, (dir / "wget").string()});
  // A signal sent earlier could reach korvel-wget before wget exists, or the script before its
  // trap is set.
  ASSERT_TRUE(testing::WaitUntil([&] { return fs::exists(started); }));
  // Goes to korvel-wget alone; that wget ends by it as well depends on its being passed on.
  if (GetParam().sent) launcher.Signal(*GetParam().sent);
  const auto ending = launcher.Wait(std::chrono::seconds(30));
  ASSERT_TRUE(ending) << "korvel-wget did not end";
  // Both halves are compared, so an exit with a status such as 130 does not pass for a death by
  // SIGINT.
  EXPECT_EQ(ending->exit_code, GetParam().ending.exit_code);
  EXPECT_EQ(ending->signal, GetParam().ending.signal);
  // wget ran as korvel-wget's child: gone with it, not left behind.
  const std::string wget = ReadFile(started);
  // The record ends with a line end, which is dropped to get the path. A process that has ended
  // but was not waited for still has its folder in /proc, so this also checks that korvel-wget
  // collected its child.
  EXPECT_FALSE(fs::exists("/proc/" + wget.substr(0, wget.size() - 1)));
}

// "exec sleep" keeps the script's process number, so the signal meets sleep itself and kills it by
// default. In wget_handles_it the sleep runs in the background because a shell runs a trap only
// after its foreground command has ended, whereas a signal breaks off "wait" at once; the trap
// then kills the sleep and exits with 4, and korvel-wget must end with 4 rather than by SIGTERM.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndTest,
    ::testing::Values(
        EndCase{"exit_status", "exit 8\n", std::nullopt, {8, std::nullopt}},
        EndCase{"success", "exit 0\n", std::nullopt, {0, std::nullopt}},
        EndCase{
            "killed", "kill -USR1 $$\n", std::nullopt, {std::nullopt, SIGUSR1}},
        // wget gets what korvel-wget gets, and decides.
        EndCase{
            "interrupted", "exec sleep 30\n", SIGINT, {std::nullopt, SIGINT}},
        EndCase{
            "terminated", "exec sleep 30\n", SIGTERM, {std::nullopt, SIGTERM}},
        EndCase{"hung_up", "exec sleep 30\n", SIGHUP, {std::nullopt, SIGHUP}},
        EndCase{"wget_handles_it",
                "sleep 30 & wait\n",
                SIGTERM,
                {4, std::nullopt},
                "trap 'kill $!; exit 4' TERM\n"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel
