// SPDX-License-Identifier: GPL-3.0-or-later
// Start and View log end to end: the real wget, started detached by the real
// launcher through korvel-wget, against the local HTTP server. PATH holds
// only the programs each test puts there, so no real terminal window or
// browser ever opens, except a real xterm on a virtual display of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/compose.h"
#include "core/start.h"
#include "platform/posix/launcher.h"
#include "platform/wget_launcher_command.h"
#include "platform/wget_passwords.h"
#include "start_rig.h"
#include "test_support.h"
#include "virtual_display.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::CurrentDirectory;
using testing::ReadFile;
using testing::RecordingProgram;
using testing::ScopedEnvironment;
using testing::SplitAtNul;
using testing::TempDir;
using testing::TestHttpServer;
using testing::WaitUntil;
using testing::WriteExecutable;
using testing::WriteFile;

// The relative paths of the files below a folder.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.insert(fs::relative(entry.path(), folder).string());
    }
  }
  return files;
}

std::optional<fs::path> BuiltLauncher(std::string_view name) {
  if (name == platform::kWgetLauncherName) return KORVEL_WGET_LAUNCHER;
  return std::nullopt;
}

// Passwords of this run alone, so that a scan of every process on the
// machine finds no other test's.
std::string ThisRun(const std::string& password) {
  return password + std::to_string(std::random_device()());
}

// The hand-over folder of the tests' private runtime folder.
fs::path HandOverFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime ? fs::path(runtime) / "korvel" : fs::path("/nonexistent");
}

// Every process's arguments and environment, as /proc shows them to the
// test (to root, every process's on the machine).
std::vector<std::pair<std::string, std::string>> EveryProcess() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    for (const char* part : {"cmdline", "environ"}) {
      std::ifstream in(entry.path() / part, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
      texts.emplace_back(name + "/" + part, std::move(text));
    }
  }
  return texts;
}

class StartPeerTest : public ::testing::Test {
 protected:
  // `downloader`: the real program that runs as wget.
  explicit StartPeerTest(const std::string& downloader = "wget")
      : downloader_(downloader) {
    const auto wget = platform::FindProgram(downloader);
    if (!wget) throw std::runtime_error(downloader + " is not installed");
    wget_ = *wget;
    // The real wget as a child that notes its process number, and its exit
    // code when it ends: the downloader runs detached, and that is the only
    // way to learn its end. Asked for its version, it answers at once.
    WriteExecutable(
        tools_ / "wget",
        "#!/bin/sh\ncase \"$1\" in --version) exec '" + wget_.string() +
            "' --version;; esac\n'" + wget_.string() + "' \"$@\" > '" +
            (tools_ / "wget.out").string() + "' 2>&1 &\necho $! > '" +
            (tools_ / "wget.pid").string() + "'\nwait $!\necho $? > '" +
            (tools_ / "wget.exit").string() + "'\n");
  }

  // Starts the server, then narrows PATH to the tools folder.
  void Serve(const std::string& auth = "", const std::string& proxy_auth = "") {
    server_.emplace(site_.path(), auth, proxy_auth);
    path_.emplace("PATH", tools_.path().string());
  }

  std::string Url(const std::string& path) const { return server_->Url(path); }

  // Presses Start and waits for wget to end; its exit code.
  int StartAndWait() {
    rig_.Start();
    EXPECT_TRUE(rig_.messages.shown.empty());
    return WaitForWget();
  }

  int WaitForWget() {
    const fs::path exit_file = tools_ / "wget.exit";
    if (!WaitUntil([&] {
          return fs::exists(exit_file) && ReadFile(exit_file).ends_with('\n');
        })) {
      ADD_FAILURE() << "wget did not end";
      return -1;
    }
    return std::stoi(ReadFile(exit_file));
  }

  std::string WgetOutput() const { return ReadFile(tools_ / "wget.out"); }

  OptionSet& options() { return rig_.options; }

  // The running wget's /proc folder, once the wrapper has noted it.
  fs::path RunningWget() const {
    const fs::path pid = tools_ / "wget.pid";
    if (!WaitUntil(
            [&] { return fs::exists(pid) && ReadFile(pid).ends_with('\n'); })) {
      throw std::runtime_error("wget did not start");
    }
    return fs::path("/proc") / std::to_string(std::stoi(ReadFile(pid)));
  }

  // Logs in over HTTP, through the proxy or both, with a line of the user's
  // ~/.wgetrc, and looks for the passwords everywhere another user could:
  // in every process's arguments and environment while wget runs (the
  // server holds its answer meanwhile), and in the files left behind.
  void LogInAndFindNoPassword(bool http, bool proxy) {
    // Each downloader's own startup file.
    WriteFile(home_ / ".wgetrc", "header = X-Test: from-wgetrc\n");
    WriteFile(home_ / ".wget2rc", "header = X-Test: from-wgetrc\n");
    WriteFile(site_ / "secret.txt", "behind a login\n");
    WriteFile(site_ / "secret.txt.hold", "");
    Serve(http ? "korvel:" + http_password_ : "",
          proxy ? "proxer:" + proxy_password_ : "");
    std::optional<ScopedEnvironment> via_proxy;
    if (proxy) via_proxy.emplace("http_proxy", Url("/"));
    options().url.SetText(Url("/secret.txt"));
    options().save_command.SetChecked(true);
    options().enable_http_passw.SetChecked(http);
    options().http_login.SetText("korvel");
    options().http_passw.SetText(http_password_);
    options().enable_proxy_passw.SetChecked(proxy);
    options().proxy_login.SetText("proxer");
    options().proxy_passw.SetText(proxy_password_);
    rig_.Start();
    ASSERT_TRUE(rig_.messages.shown.empty());

    ASSERT_TRUE(WaitUntil([&] { return !server_->Requests().empty(); }));
    const fs::path process = RunningWget();
    const std::vector<std::string> arguments =
        SplitAtNul(ReadFile(process / "cmdline"));
    ASSERT_FALSE(arguments.empty());
    ASSERT_EQ(arguments[0], wget_.string()) << "not wget";
    EXPECT_THAT(arguments,
                ::testing::Contains(::testing::StartsWith("--config=/proc/")));
    for (const auto& [where, text] : EveryProcess())
      ExpectNoPassword(text, where);
    EXPECT_TRUE(!fs::exists(HandOverFolder()) || fs::is_empty(HandOverFolder()))
        << "the hand-over file is removed once read";
    fs::remove(site_ / "secret.txt.hold");

    ASSERT_EQ(WaitForWget(), 0) << WgetOutput();
    EXPECT_EQ(ReadFile(work_ / "secret.txt"), "behind a login\n");
    const auto requests = server_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(
        requests.back().authorization,
        http ? testing::BasicAuthorization("korvel:" + http_password_) : "");
    if (proxy) {
      EXPECT_EQ(requests.back().path, "/secret.txt");
      EXPECT_EQ(requests[requests.size() - 2].proxy_authorization,
                testing::BasicAuthorization("proxer:" + proxy_password_));
    }
    for (const auto& request : requests) {
      EXPECT_EQ(request.x_test, "from-wgetrc") << request.path;
    }
    EXPECT_THAT(
        ReadFile(work_ / "option.log"),
        ::testing::HasSubstr(downloader_ == "wget2" ? "password=********"
                                                    : "passwd=********"));
    ExpectNoPasswordInFiles();
  }

  void ExpectNoPasswordInFiles() const {
    for (const fs::path& folder :
         {work_.path(), tools_.path(), home_.path(), HandOverFolder()}) {
      if (!fs::exists(folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
          ExpectNoPassword(ReadFile(entry.path()), entry.path().string());
        }
      }
    }
  }

  void ExpectNoPassword(const std::string& text,
                        const std::string& where) const {
    for (const std::string& password : {http_password_, proxy_password_}) {
      EXPECT_EQ(text.find(password), std::string::npos)
          << "password in " << where;
    }
  }

  const std::string downloader_;
  const std::string http_password_ = ThisRun("pa ss\"wörd\\ =x");
  const std::string proxy_password_ = ThisRun("пр'окси \\\"=");
  fs::path wget_;
  TempDir site_;
  TempDir tools_;
  TempDir work_;
  TempDir home_;
  CurrentDirectory in_{work_.path()};
  ScopedEnvironment home_variable_{"HOME", home_.path().string()};
  ScopedEnvironment no_wgetrc_{"WGETRC", std::nullopt};
  ScopedEnvironment no_proxy_{"http_proxy", std::nullopt};
  platform::PosixLauncher launcher_;
  StartRig rig_{launcher_, &platform::FindProgram, {}, &BuiltLauncher};
  std::optional<TestHttpServer> server_;
  std::optional<ScopedEnvironment> path_;
};

TEST_F(StartPeerTest, FetchesOneFileIntoAFolderWithBlanks) {
  WriteFile(site_ / "file.txt", "payload\n");
  Serve();
  const fs::path folder = work_ / "my dl folder";
  options().url.SetText(Url("/file.txt"));
  options().download_folder.SetText(folder.string());
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();
  EXPECT_EQ(ReadFile(folder / "file.txt"), "payload\n");
  EXPECT_EQ(rig_.folders.items(), Strings{folder.string()});
}

struct FolderCase {
  std::string name;
  std::function<void(OptionSet&)> set;
  std::set<std::string> files;  // "@" stands for the host folder
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FolderFetchTest : public StartPeerTest,
                        public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderFetchTest, FollowsDepthTypesAndLayout) {
  fs::create_directories(site_ / "dir" / "sub");
  WriteFile(site_ / "dir" / "index.html",
            "<a href=\"a.txt\">a</a> <a href=\"b.jpg\">b</a> "
            "<a href=\"sub/index.html\">sub</a>");
  WriteFile(site_ / "dir" / "a.txt", "a");
  WriteFile(site_ / "dir" / "b.jpg", "b");
  WriteFile(site_ / "dir" / "sub" / "index.html", "<a href=\"c.txt\">c</a>");
  WriteFile(site_ / "dir" / "sub" / "c.txt", "c");
  Serve();
  options().url.SetText(Url("/dir/"));
  options().download_folder.SetText("dl");
  options().downdir.SetChecked(true);
  GetParam().set(options());
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();

  std::set<std::string> expected;
  const std::string host = "127.0.0.1:" + std::to_string(server_->port());
  for (std::string file : GetParam().files) {
    if (file.starts_with('@')) file.replace(0, 1, host);
    expected.insert(file);
  }
  EXPECT_EQ(FilesBelow(work_ / "dl"), expected) << WgetOutput();
}

void OnlyTypes(OptionSet& o, const std::string& types) {
  o.only_types.SetEnabled(true);
  o.only_types.SetChecked(true);
  o.string_only_types.SetText(types);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderFetchTest,
    ::testing::Values(FolderCase{"flat_depth_2_text_only",
                                 [](OptionSet& o) {
                                   o.recurse.SetValue(2);
                                   OnlyTypes(o, "txt");
                                 },
                                 {"a.txt", "c.txt"}},
                      FolderCase{"flat_depth_1_text_only",
                                 [](OptionSet& o) {
                                   o.recurse.SetValue(1);
                                   OnlyTypes(o, "txt");
                                 },
                                 {"a.txt"}},
                      FolderCase{"tree_without_host_folder",
                                 [](OptionSet& o) {
                                   o.no_local_subdirs.SetChecked(false);
                                   o.no_sitename_dirs.SetChecked(true);
                                 },
                                 {"dir/index.html", "dir/a.txt", "dir/b.jpg",
                                  "dir/sub/index.html", "dir/sub/c.txt"}},
                      FolderCase{
                          "tree_with_host_folder",
                          [](OptionSet& o) {
                            o.no_local_subdirs.SetChecked(false);
                            OnlyTypes(o, "jpg,txt");
                          },
                          {"@/dir/a.txt", "@/dir/b.jpg", "@/dir/sub/c.txt"}},
                      FolderCase{"always_make_folders_wins_over_flat",
                                 [](OptionSet& o) {
                                   o.always_create_dirs.SetChecked(true);
                                   o.no_sitename_dirs.SetChecked(true);
                                   o.recurse.SetValue(1);
                                   OnlyTypes(o, "txt");
                                 },
                                 {"dir/a.txt"}}),
    [](const auto& row) { return row.param.name; });

struct LogCase {
  std::string name;
  std::function<void(OptionSet&)> set;
  std::string log;  // relative to the current folder
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

class WgetLogTest : public StartPeerTest,
                    public ::testing::WithParamInterface<LogCase> {};

TEST_P(WgetLogTest, LandsWhereViewLogOpensIt) {
  WriteFile(site_ / "file.txt", "payload\n");
  const RecordingProgram xdg_open(tools_ / "xdg-open");
  Serve();
  options().url.SetText(Url("/file.txt"));
  options().save_log.SetChecked(true);
  GetParam().set(options());
  const fs::path log = work_ / GetParam().log;
  // wget opens its log before it makes the download folder.
  fs::create_directories(log.parent_path());
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();
  EXPECT_EQ(fs::path(WgetLogPath(options().Snapshot())), GetParam().log);
  EXPECT_THAT(ReadFile(log), ::testing::HasSubstr("file.txt"));
  EXPECT_EQ(WgetOutput(), "");

  rig_.ViewLog();
  EXPECT_EQ(xdg_open.Arguments(), Strings{log.string()});
  EXPECT_TRUE(rig_.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WgetLogTest,
    ::testing::Values(LogCase{"current_folder", [](OptionSet&) {}, "wget.log"},
                      LogCase{"download_folder",
                              [](OptionSet& o) {
                                o.download_folder.SetText("my dl");
                              },
                              "my dl/wget.log"},
                      LogCase{"wget_folder",
                              [](OptionSet& o) {
                                o.download_folder.SetText("dl");
                                o.log_dir.wget.SetChecked(true);
                              },
                              "wget.log"}),
    [](const auto& row) { return row.param.name; });

struct LoginCase {
  std::string name;
  bool http;
  bool proxy;
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class LoginPeerTest : public StartPeerTest,
                      public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginPeerTest, LogsInWithNoPasswordWhereOthersCanRead) {
  LogInAndFindNoPassword(GetParam().http, GetParam().proxy);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginPeerTest,
                         ::testing::Values(LoginCase{"http", true, false},
                                           LoginCase{"proxy", false, true},
                                           LoginCase{"both", true, true}),
                         [](const auto& row) { return row.param.name; });

// The same with Wget2 as wget: its startup file carries the passwords.
// (It cannot log in to a proxy and a server at once.)
class Wget2LoginPeerTest : public StartPeerTest,
                           public ::testing::WithParamInterface<LoginCase> {
 protected:
  Wget2LoginPeerTest() : StartPeerTest("wget2") {}
};

TEST_P(Wget2LoginPeerTest, LogsInWithNoPasswordWhereOthersCanRead) {
  LogInAndFindNoPassword(GetParam().http, GetParam().proxy);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wget2LoginPeerTest,
                         ::testing::Values(LoginCase{"http", true, false},
                                           LoginCase{"proxy", false, true}),
                         [](const auto& row) { return row.param.name; });

TEST_F(StartPeerTest, SendsAUserAgentWithBlanksAndQuotesExactly) {
  const std::string agent = "Korvel \"Test\" 1.0 \\ end\\";
  WriteFile(site_ / "file.txt", "x");
  Serve();
  options().url.SetText(Url("/file.txt"));
  options().user_agent.SetChecked(true);
  options().name_user_agent.SetText(agent);
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].user_agent, agent);
}

// Start with a recording terminal: what it is asked to run, and nothing
// really opens.
class TerminalTest : public ::testing::Test {
 protected:
  TerminalTest() { fs::create_directory(tools_ / "alternatives"); }

  // x-terminal-emulator -> alternatives/x-terminal-emulator -> `name`.
  RecordingProgram Terminal(const std::string& name) {
    RecordingProgram terminal(tools_ / name);
    fs::create_symlink(tools_ / name,
                       tools_ / "alternatives" / "x-terminal-emulator");
    fs::create_symlink(tools_ / "alternatives" / "x-terminal-emulator",
                       tools_ / "x-terminal-emulator");
    return terminal;
  }
  void Wget() { WriteExecutable(tools_ / "wget", "#!/bin/sh\nexit 0\n"); }
  // The wget found, which the terminal runs as it is.
  std::string WgetPath() const { return (tools_ / "wget").string(); }

  void Start(bool minimized) {
    rig_.options.url.SetText("http://h/a b");
    rig_.options.user_agent.SetChecked(true);
    rig_.options.name_user_agent.SetText("My \"agent\"");
    rig_.options.download_folder.SetText("/d l");
    rig_.options.run_wget_minimize.SetChecked(minimized);
    rig_.Start();
  }

  TempDir tools_;
  ScopedEnvironment path_{"PATH", tools_.path().string()};
  platform::PosixLauncher launcher_;
  StartRig rig_{launcher_};
};

const Strings kWgetArguments = {"-UMy \"agent\"", "http://h/a b", "-P/d l"};

Strings After(Strings front) {
  front.insert(front.end(), kWgetArguments.begin(), kWgetArguments.end());
  return front;
}

TEST_F(TerminalTest, XtermMinimizedStartsIconic) {
  const RecordingProgram terminal = Terminal("xterm");
  Wget();
  Start(true);
  EXPECT_EQ(terminal.Arguments(), After({"-iconic", "-e", WgetPath()}));
  EXPECT_TRUE(rig_.messages.shown.empty());
}

TEST_F(TerminalTest, XtermNormal) {
  const RecordingProgram terminal = Terminal("xterm");
  Wget();
  Start(false);
  EXPECT_EQ(terminal.Arguments(), After({"-e", WgetPath()}));
}

TEST_F(TerminalTest, OtherTerminalsGetNoXtermOption) {
  const RecordingProgram terminal = Terminal("gnome-terminal.wrapper");
  Wget();
  Start(true);
  EXPECT_EQ(terminal.Arguments(), After({"-e", WgetPath()}));
}

TEST_F(TerminalTest, NoWgetSaysSoEvenWithATerminal) {
  const RecordingProgram terminal = Terminal("xterm");
  Start(true);
  EXPECT_EQ(rig_.messages.shown,
            (std::vector<testing::RecordingMessageBoxes::Shown>{
                {std::string(ui::kWgetMissingMessage),
                 platform::MessageIcon::kError}}));
  EXPECT_FALSE(terminal.Arguments(std::chrono::milliseconds(300)));
}

TEST_F(TerminalTest, NeitherTerminalNorWgetSaysSo) {
  Start(true);
  EXPECT_EQ(rig_.messages.shown,
            (std::vector<testing::RecordingMessageBoxes::Shown>{
                {std::string(ui::kWgetMissingMessage),
                 platform::MessageIcon::kError}}));
}

class XtermPeerTest : public StartPeerTest {
 protected:
  testing::VirtualDisplay display_;
};

TEST_F(XtermPeerTest, LogsInFromARealXtermWithNoPasswordWhereOthersCanRead) {
  if (!display_.name()) GTEST_SKIP() << display_.problem();
  const auto xterm = platform::FindProgram("xterm");
  if (!xterm) GTEST_SKIP() << "xterm is not installed";
  fs::create_symlink(*xterm, tools_ / "x-terminal-emulator");
  const ScopedEnvironment display("DISPLAY", *display_.name());
  options().run_wget_minimize.SetChecked(true);
  LogInAndFindNoPassword(true, false);
}

// A terminal server runs each command in an environment of its own, not in
// the one of the program that asked for it; nothing may travel in Korvel's.
TEST_F(StartPeerTest, LogsInThroughATerminalThatGivesAFreshEnvironment) {
  const fs::path ran = tools_ / "terminal.ran";
  WriteExecutable(tools_ / "x-terminal-emulator",
                  "#!/bin/sh\n: > '" + ran.string() +
                      "'\nwhile [ \"$1\" != -e ]; do shift; done\nshift\n"
                      "exec /usr/bin/env -i HOME=\"$HOME\" PATH=\"$PATH\" "
                      "\"$@\"\n");
  LogInAndFindNoPassword(true, false);
  EXPECT_TRUE(fs::exists(ran));
}

// A use_askpass program of the user's is wget's child: asked for the login,
// it holds no descriptor of the startup file that carries the passwords.
TEST_F(StartPeerTest, AnAskpassProgramFindsNoStartupFile) {
  TempDir askpass;
  WriteFile(askpass / "user", "korvel\n");
  WriteFile(askpass / "password", http_password_ + "\n");
  const fs::path seen = askpass / "descriptors";
  WriteExecutable(askpass / "askpass",
                  "#!/bin/sh\nfor fd in /proc/$$/fd/*; do /bin/readlink "
                  "\"$fd\"; done >> '" +
                      seen.string() +
                      "'\ncase \"$1\" in Username*) /bin/cat '" +
                      (askpass / "user").string() + "';; *) /bin/cat '" +
                      (askpass / "password").string() + "';; esac\n");
  WriteFile(home_ / ".wgetrc",
            "use_askpass = " + (askpass / "askpass").string() + "\n");
  WriteFile(site_ / "secret.txt", "behind a login\n");
  Serve("korvel:" + http_password_);
  options().url.SetText(Url("/secret.txt"));
  options().enable_http_passw.SetChecked(true);
  options().http_login.SetText("korvel");
  options().http_passw.SetText(http_password_);
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();
  ASSERT_TRUE(fs::exists(seen)) << "wget asked no askpass program";
  const std::string descriptors = ReadFile(seen);
  EXPECT_THAT(descriptors, ::testing::Not(::testing::HasSubstr("memfd:")));
  EXPECT_THAT(descriptors,
              ::testing::Not(::testing::HasSubstr(HandOverFolder().string())));
  EXPECT_EQ(server_->Requests().back().authorization,
            testing::BasicAuthorization("korvel:" + http_password_));
}

// A login inside the URL, through Korvel, against the same URL given whole
// to wget with the login fields as its options: the same requests with the
// same logins, the same end.
struct UrlLoginPeerCase {
  std::string name;
  std::string login;  // before the "@"; {pw} is the right password
  std::optional<std::pair<std::string, std::string>> fields;
  // What the URL asks for; {port} is the server's. The server answers the
  // same on both of its names, 127.0.0.1 (the URL's host) and localhost.
  std::string path = "/secret.txt";
};

// A redirection to the other host name, with a user name of its own.
const std::string kRedirectToAnotherHost =
    "/redirect?to=http://mallory@localhost:{port}/secret.txt";

void PrintTo(const UrlLoginPeerCase& c, std::ostream* out) { *out << c.name; }

class UrlLoginPeerTest
    : public StartPeerTest,
      public ::testing::WithParamInterface<UrlLoginPeerCase> {
 protected:
  explicit UrlLoginPeerTest(const std::string& downloader = "wget")
      : StartPeerTest(downloader) {}

  // The text with the right password for {pw}, as a URL carries it or as
  // typed into the field.
  std::string Fill(std::string text, bool in_url = true) const {
    for (std::size_t at; (at = text.find("{pw}")) != std::string::npos;) {
      text.replace(at, 4, in_url ? Encoded() : http_password_);
    }
    return text;
  }
  // The password as a URL carries it: every byte but letters and digits
  // as "%" and two hexadecimal digits.
  std::string Encoded() const {
    std::string encoded;
    for (const unsigned char c : http_password_) {
      if (std::isalnum(c)) {
        encoded += static_cast<char>(c);
      } else {
        encoded += '%';
        encoded += "0123456789ABCDEF"[c >> 4];
        encoded += "0123456789ABCDEF"[c & 15];
      }
    }
    return encoded;
  }

  // The logins sent from the request `from` on, each once with the host it
  // was sent to: wget may ask again after the server closed a connection.
  std::set<std::pair<std::string, std::string>> Logins(std::size_t from) const {
    std::set<std::pair<std::string, std::string>> logins;
    const auto requests = server_->Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
      logins.emplace(requests[i].host, requests[i].authorization);
    }
    return logins;
  }

  void ExpectAsTheUrlGivenWhole();
};

void UrlLoginPeerTest::ExpectAsTheUrlGivenWhole() {
  WriteFile(site_ / "secret.txt", "behind a login\n");
  Serve("korvel:" + http_password_);
  const std::string port = std::to_string(server_->port());
  std::string path = GetParam().path;
  if (const auto at = path.find("{port}"); at != std::string::npos) {
    path.replace(at, 6, port);
  }
  const std::string url =
      "http://" + Fill(GetParam().login) + "@127.0.0.1:" + port + path;
  const auto& fields = GetParam().fields;

  std::vector<std::string> whole = {wget_.string(), "-O", "/dev/null", url};
  if (fields) {
    whole.push_back("--http-user=" + fields->first);
    whole.push_back("--http-password=" + Fill(fields->second, false));
  }
  const int whole_exit = testing::RunProcess(whole, work_.path(),
                                             {"HOME=" + home_.path().string()})
                             .exit_code;
  const auto whole_logins = Logins(0);
  const std::size_t whole_requests = server_->Requests().size();

  options().url.SetText(url);
  options().save_command.SetChecked(true);
  options().enable_http_passw.SetChecked(fields.has_value());
  if (fields) {
    options().http_login.SetText(fields->first);
    options().http_passw.SetText(Fill(fields->second, false));
  }
  WriteFile(site_ / "secret.txt.hold", "");
  rig_.Start();
  ASSERT_TRUE(rig_.messages.shown.empty());
  RunningWget();
  ASSERT_TRUE(
      WaitUntil([&] { return server_->Requests().size() > whole_requests; }));
  for (const auto& [where, text] : EveryProcess()) {
    EXPECT_EQ(text.find(Encoded()), std::string::npos) << where;
    EXPECT_EQ(text.find(http_password_), std::string::npos) << where;
  }
  fs::remove(site_ / "secret.txt.hold");
  EXPECT_EQ(WaitForWget(), whole_exit) << WgetOutput();
  EXPECT_EQ(Logins(whole_requests), whole_logins);
  for (const auto& [host, login] : Logins(0)) {
    if (host.starts_with("127.0.0.1:")) continue;
    EXPECT_NE(login, testing::BasicAuthorization("mallory:" + http_password_))
        << "the URL's password went to " << host;
  }
  EXPECT_THAT(ReadFile(work_ / "option.log"),
              ::testing::HasSubstr("@127.0.0.1:"));
  EXPECT_EQ(rig_.urls.items().front().find(Encoded()), std::string::npos);
  ExpectNoPasswordInFiles();
}

TEST_P(UrlLoginPeerTest, BehavesAsTheUrlGivenWhole) {
  ExpectAsTheUrlGivenWhole();
}

// Wget2 given the URL whole logs in with no login of the URL's, only the
// fields'; through Korvel it does the same, and the URL's password goes to
// no other host.
class Wget2UrlLoginPeerTest : public UrlLoginPeerTest {
 protected:
  Wget2UrlLoginPeerTest() : UrlLoginPeerTest("wget2") {}
};

TEST_P(Wget2UrlLoginPeerTest, BehavesAsTheUrlGivenWhole) {
  ExpectAsTheUrlGivenWhole();
}

const UrlLoginPeerCase kUrlLoginPeerCases[] = {
    UrlLoginPeerCase{"url_login", "korvel:{pw}", std::nullopt},
    UrlLoginPeerCase{"url_login_wins_over_the_fields", "korvel:{pw}",
                     std::pair<std::string, std::string>{"other", "wrong"}},
    UrlLoginPeerCase{"a_wrong_url_password_wins_too", "korvel:wrong",
                     std::pair<std::string, std::string>{"korvel", "{pw}"}},
    UrlLoginPeerCase{"url_name_with_the_fields_password", "korvel",
                     std::pair<std::string, std::string>{"other", "{pw}"}},
    UrlLoginPeerCase{"redirect_to_another_host", "korvel:{pw}", std::nullopt,
                     kRedirectToAnotherHost},
    UrlLoginPeerCase{"redirect_to_another_host_with_the_fields", "korvel:{pw}",
                     std::pair<std::string, std::string>{"other", "wrong"},
                     kRedirectToAnotherHost}};

INSTANTIATE_TEST_SUITE_P(Cases, UrlLoginPeerTest,
                         ::testing::ValuesIn(kUrlLoginPeerCases),
                         [](const auto& row) { return row.param.name; });
INSTANTIATE_TEST_SUITE_P(Cases, Wget2UrlLoginPeerTest,
                         ::testing::ValuesIn(kUrlLoginPeerCases),
                         [](const auto& row) { return row.param.name; });

// With «Читать URL из файла» on, wget reads the URL with its login and then
// the user's list, as it reads a URL of its command line before its list;
// the listed URL logs in with the login fields.
TEST_F(StartPeerTest, AUrlWithALoginComesBeforeTheUsersList) {
  const std::string password = ThisRun("list-pw");
  WriteFile(site_ / "secret.txt", "behind a login\n");
  WriteFile(site_ / "listed.txt", "listed\n");
  Serve("korvel:" + password);
  WriteFile(work_ / "list.txt", Url("/listed.txt") + "\n");
  options().url.SetText("http://korvel:" + password + "@127.0.0.1:" +
                        std::to_string(server_->port()) + "/secret.txt");
  options().view_url_from_file.SetChecked(true);
  options().file_with_links.SetText("list.txt");
  options().enable_http_passw.SetChecked(true);
  options().http_login.SetText("korvel");
  options().http_passw.SetText(password);
  ASSERT_EQ(StartAndWait(), 0) << WgetOutput();
  EXPECT_EQ(ReadFile(work_ / "secret.txt"), "behind a login\n");
  EXPECT_EQ(ReadFile(work_ / "listed.txt"), "listed\n");
  std::vector<std::string> paths;
  for (const auto& request : server_->Requests()) {
    if (paths.empty() || paths.back() != request.path) {
      paths.push_back(request.path);
    }
  }
  EXPECT_EQ(paths, (Strings{"/secret.txt", "/listed.txt"}));
  EXPECT_EQ(ReadFile(work_ / "list.txt"), Url("/listed.txt") + "\n");
}

}  // namespace
}  // namespace korvel::core
