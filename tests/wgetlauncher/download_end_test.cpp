// SPDX-License-Identifier: GPL-3.0-or-later
// What korvel-wget shows when the download ends, run for real: in a
// pseudo-terminal, as in a terminal window, in front of a wget that ends
// as each case says, and with a recording notification service on the
// session bus that ctest starts for this program alone (dbus-run-session).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "test_support.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::Ending;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::TempDir;
using testing::WaitUntil;
using testing::WriteExecutable;

constexpr auto kLongEnough = std::chrono::seconds(30);
const std::string kPressEnter = "Нажмите Enter, чтобы закрыть окно.";

// A program whose standard input, output and error are a pseudo-terminal
// that it has as its controlling terminal, as in a terminal window.
class InTerminal {
 public:
  InTerminal(const Strings& argv, const Strings& environment) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    const std::string terminal = ::ptsname(master_);
    Strings args = argv;
    Strings env = environment;
    const std::vector<char*> arg_pointers = testing::Pointers(args);
    const std::vector<char*> env_pointers = testing::Pointers(env);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int fd = ::open(terminal.c_str(), O_RDWR);
      if (fd < 0) ::_exit(126);
      for (const int standard : {0, 1, 2}) ::dup2(fd, standard);
      if (fd > 2) ::close(fd);
      ::execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
      ::_exit(127);
    }
  }
  ~InTerminal() {
    if (!ending_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }
  InTerminal(const InTerminal&) = delete;
  InTerminal& operator=(const InTerminal&) = delete;

  // Reads what the program wrote until the text shows or the program's end
  // leaves nothing more to read; whether it showed.
  bool Shows(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kLongEnough;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) {
        return false;
      }
    }
    return true;
  }
  const std::string& output() const { return output_; }

  // Keys typed in the window: "\r" is Enter, "\x03" Ctrl+C.
  void Type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  bool Running() { return !ending_ && ::waitpid(pid_, &status_, WNOHANG) == 0; }

  std::optional<Ending> Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kLongEnough;
    while (!ending_) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        ending_ = testing::EndingOf(status_);
      } else if (std::chrono::steady_clock::now() > deadline) {
        return std::nullopt;
      } else {
        ReadSome(std::chrono::milliseconds(5));
      }
    }
    while (ReadSome(std::chrono::milliseconds(0))) {
    }
    return ending_;
  }

 private:
  // Reads what is there within the time; false at the terminal's end.
  bool ReadSome(
      std::chrono::milliseconds wait = std::chrono::milliseconds(50)) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
      return wait.count() > 0;
    }
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  std::optional<Ending> ending_;
  std::string output_;
};

Strings CurrentEnvironment(const Strings& changes = {}) {
  Strings environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool changed = false;
    for (const std::string& change : changes) {
      changed |=
          change.substr(0, change.find('=')) == text.substr(0, text.find('='));
    }
    if (!changed) environment.push_back(text);
  }
  environment.insert(environment.end(), changes.begin(), changes.end());
  return environment;
}

// How the fake wget ends.
struct WgetEnd {
  std::string script;
  static WgetEnd Status(int status) {
    return {"exit " + std::to_string(status) + "\n"};
  }
  static WgetEnd Signal(int signal) {
    return {"kill -" + std::to_string(signal) + " $$\n"};
  }
};

// A folder with a wget that ends as told.
class DownloadEndTest : public ::testing::Test {
 protected:
  void MakeWget(const WgetEnd& end) {
    WriteExecutable(dir_ / "wget", "#!/bin/sh\n" + end.script);
  }

  Strings Command(const std::optional<std::string>& window,
                  const std::string& url = "http://example.org/file.zip",
                  const std::string& wget = "wget") const {
    Strings argv = {KORVEL_WGET_LAUNCHER};
    if (window) argv.push_back("--window=" + *window);
    argv.push_back("--url=" + url);
    argv.push_back((dir_ / wget).string());
    argv.push_back(url);
    return argv;
  }

  TempDir dir_;
};

// --- The terminal window ---------------------------------------------------

struct ExitStatusCase {
  int status;
  std::string says;  // what the window says before it waits
};

void PrintTo(const ExitStatusCase& c, std::ostream* out) { *out << c.status; }

class ExitStatusTest : public DownloadEndTest,
                       public ::testing::WithParamInterface<ExitStatusCase> {};

TEST_P(ExitStatusTest, TheWindowSaysWhatTheStatusMeansAndWaitsForEnter) {
  MakeWget(WgetEnd::Status(GetParam().status));
  InTerminal window(Command("shown"), CurrentEnvironment());
  ASSERT_TRUE(window.Shows(kPressEnter)) << window.output();
  EXPECT_THAT(window.output(),
              HasSubstr("\r\n" + GetParam().says + "\r\n" + kPressEnter));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(window.Running()) << "the window waits for Enter";
  window.Type("\r");
  const auto ending = window.Wait();
  ASSERT_TRUE(ending) << "Enter closes the window";
  EXPECT_EQ(ending->exit_code, GetParam().status);
}

// wget's documented exit statuses, each with its own text.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ExitStatusTest,
    ::testing::Values(
        ExitStatusCase{1, "WGet завершился с кодом 1. Общая ошибка."},
        ExitStatusCase{2,
                       "WGet завершился с кодом 2. Ошибка в параметрах "
                       "командной строки или в файлах настроек .wgetrc, "
                       ".netrc."},
        ExitStatusCase{3,
                       "WGet завершился с кодом 3. Ошибка ввода-вывода: не "
                       "удалось прочитать или записать файл."},
        ExitStatusCase{4,
                       "WGet завершился с кодом 4. Сбой сети: сервер не "
                       "найден, не отвечает или связь прервалась."},
        ExitStatusCase{5,
                       "WGet завершился с кодом 5. Не удалось проверить "
                       "SSL-сертификат сервера."},
        ExitStatusCase{6,
                       "WGet завершился с кодом 6. Сервер не принял логин "
                       "или пароль."},
        ExitStatusCase{7, "WGet завершился с кодом 7. Ошибка протокола."},
        ExitStatusCase{8,
                       "WGet завершился с кодом 8. Сервер ответил ошибкой "
                       "(например, такого файла нет)."},
        ExitStatusCase{42, "WGet завершился с кодом 42."}),
    [](const auto& row) { return std::to_string(row.param.status); });

// When the window closes at once.
struct NoWaitCase {
  std::string name;
  std::optional<std::string> window;
  WgetEnd wget;
  Ending ending;
};

void PrintTo(const NoWaitCase& c, std::ostream* out) { *out << c.name; }

class NoWaitTest : public DownloadEndTest,
                   public ::testing::WithParamInterface<NoWaitCase> {};

TEST_P(NoWaitTest, EndsAtOnceWithoutAWord) {
  MakeWget(GetParam().wget);
  // A terminal that nobody types into: a wait would never end.
  InTerminal window(Command(GetParam().window), CurrentEnvironment());
  const auto ending = window.Wait();
  ASSERT_TRUE(ending) << "still waiting: " << window.output();
  EXPECT_EQ(ending->exit_code, GetParam().ending.exit_code);
  EXPECT_EQ(ending->signal, GetParam().ending.signal);
  EXPECT_THAT(window.output(), Not(HasSubstr(kPressEnter)));
  EXPECT_THAT(window.output(), Not(HasSubstr("WGet")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWaitTest,
    ::testing::Values(
        NoWaitCase{"success", "shown", WgetEnd::Status(0), {0, std::nullopt}},
        NoWaitCase{"minimized_success",
                   "minimized",
                   WgetEnd::Status(0),
                   {0, std::nullopt}},
        // No window: no one to read it, nothing to close.
        NoWaitCase{
            "no_window_failure", "none", WgetEnd::Status(4), {4, std::nullopt}},
        // The user closed the window or pressed Ctrl+C.
        NoWaitCase{"stopped_by_a_signal",
                   "shown",
                   WgetEnd::Signal(SIGTERM),
                   {std::nullopt, SIGTERM}},
        // As an earlier Korvel starts it.
        NoWaitCase{"no_window_mode",
                   std::nullopt,
                   WgetEnd::Status(8),
                   {8, std::nullopt}}),
    [](const auto& row) { return row.param.name; });

TEST_F(DownloadEndTest, AMinimizedWindowWaitsToo) {
  MakeWget(WgetEnd::Status(6));
  InTerminal window(Command("minimized"), CurrentEnvironment());
  ASSERT_TRUE(window.Shows(kPressEnter)) << window.output();
  window.Type("\r");
  const auto ending = window.Wait();
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exit_code, 6);
}

TEST_F(DownloadEndTest, KeysTypedWhileWgetRanDoNotCloseTheWindow) {
  const fs::path go = dir_ / "go";
  MakeWget({"while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\n" +
            "exit 4\n"});
  InTerminal window(Command("shown"), CurrentEnvironment());
  window.Type("typed ahead\r");
  testing::WriteFile(go, "");
  ASSERT_TRUE(window.Shows(kPressEnter)) << window.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(window.Running());
  window.Type("\r");
  ASSERT_TRUE(window.Wait());
}

TEST_F(DownloadEndTest, CtrlCEndsTheWaitWithWgetsStatus) {
  MakeWget(WgetEnd::Status(8));
  InTerminal window(Command("shown"), CurrentEnvironment());
  ASSERT_TRUE(window.Shows(kPressEnter)) << window.output();
  window.Type("\x03");
  const auto ending = window.Wait();
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exit_code, 8);
}

TEST_F(DownloadEndTest, AWgetThatCannotRunIsExplainedBeforeTheWindowCloses) {
  InTerminal window(Command("shown", "http://h/", "no-wget"),
                    CurrentEnvironment());
  ASSERT_TRUE(window.Shows(kPressEnter)) << window.output();
  EXPECT_THAT(window.output(), HasSubstr("cannot run"));
  EXPECT_THAT(window.output(), HasSubstr("Korvel не смог запустить WGet."));
  window.Type("\r");
  const auto ending = window.Wait();
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exit_code, 127);
}

// --- The desktop notification ----------------------------------------------

// The recording notification service, started on the tests' bus.
class NotificationService {
 public:
  explicit NotificationService(const fs::path& folder,
                               const Strings& options = {})
      : record_(folder / "notifications") {
    Strings argv = {KORVEL_NOTIFICATION_RECORDER, record_.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    process_.emplace(argv);
    if (!WaitUntil([&] { return fs::exists(record_.string() + ".ready"); },
                   kLongEnough)) {
      throw std::runtime_error("the notification service did not start");
    }
  }
  ~NotificationService() {
    process_->Signal(SIGTERM);
    process_->Wait(kLongEnough);
  }
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  // The records so far, each ended by an empty line.
  std::string Records() const {
    return fs::exists(record_) ? ReadFile(record_) : "";
  }
  // Waits until `count` notifications are recorded.
  bool Received(std::size_t count) const {
    return WaitUntil(
        [&] {
          const std::string records = Records();
          std::size_t ended = 0;
          for (std::size_t at = 0;
               (at = records.find("\n\n", at)) != std::string::npos; at += 2) {
            ++ended;
          }
          return ended >= count;
        },
        kLongEnough);
  }

 private:
  fs::path record_;
  std::optional<testing::ChildProcess> process_;
};

std::string Record(const std::string& summary, const std::string& body) {
  return "app_name=Korvel\napp_icon=org.example.Korvel\nsummary=" + summary +
         "\nbody=" + body + "\ndesktop-entry=org.example.Korvel\n\n";
}

struct NotificationCase {
  std::string name;
  std::string window;
  WgetEnd wget;
  std::string url;
  // The record of the one notification; empty for none.
  std::string record;
  Strings service_options = {};
};

void PrintTo(const NotificationCase& c, std::ostream* out) { *out << c.name; }

// Tells when every process started while it watches has ended, those that
// korvel-wget leaves behind (the notification's sender) included: they all
// inherit the write end of a pipe, whose read end then reaches its end.
class Descendants {
 public:
  Descendants() {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    ::fcntl(pipe_[1], F_SETFD, 0);
  }
  ~Descendants() {
    StopWatching();
    ::close(pipe_[0]);
  }
  Descendants(const Descendants&) = delete;
  Descendants& operator=(const Descendants&) = delete;

  // Processes started from now on are not watched.
  void StopWatching() {
    if (pipe_[1] >= 0) ::close(pipe_[1]);
    pipe_[1] = -1;
  }
  bool AllEnded() {
    StopWatching();
    pollfd ended{pipe_[0], POLLIN, 0};
    char byte = 0;
    return ::poll(&ended, 1, static_cast<int>(kLongEnough.count() * 1000)) ==
               1 &&
           ::read(pipe_[0], &byte, 1) == 0;
  }

 private:
  int pipe_[2] = {-1, -1};
};

class NotificationTest
    : public DownloadEndTest,
      public ::testing::WithParamInterface<NotificationCase> {
 protected:
  // Runs korvel-wget to its end in a terminal, pressing Enter when asked,
  // and waits until whatever it left behind has ended too.
  void RunToTheEnd(const Strings& argv) {
    Descendants descendants;
    InTerminal window(argv, CurrentEnvironment());
    descendants.StopWatching();
    if (window.Shows(kPressEnter)) window.Type("\r");
    ASSERT_TRUE(window.Wait());
    ASSERT_TRUE(descendants.AllEnded());
  }
};

TEST_P(NotificationTest, ReportsWhatTheUserCannotSee) {
  const NotificationService service(dir_.path(), GetParam().service_options);
  MakeWget(GetParam().wget);
  RunToTheEnd(Command(GetParam().window, GetParam().url));
  // The service records a notification before it answers, and the sender
  // waits for the answer: what is recorded now is all there is.
  EXPECT_EQ(service.Records(), GetParam().record);
}

const std::string kUrl = "http://user:********@example.org/file.zip";
const std::string kFailedWith8 =
    "WGet завершился с кодом 8. Сервер ответил ошибкой (например, такого "
    "файла нет).";

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationTest,
    ::testing::Values(
        // Users of download managers find one per download intrusive.
        NotificationCase{"success_in_a_shown_window", "shown",
                         WgetEnd::Status(0), kUrl, ""},
        NotificationCase{
            "failure_in_a_shown_window", "shown", WgetEnd::Status(8), kUrl,
            Record("Загрузка не удалась", kUrl + "\\n" + kFailedWith8)},
        NotificationCase{"success_minimized", "minimized", WgetEnd::Status(0),
                         kUrl, Record("Загрузка завершена", kUrl)},
        NotificationCase{
            "failure_minimized", "minimized", WgetEnd::Status(8), kUrl,
            Record("Загрузка не удалась", kUrl + "\\n" + kFailedWith8)},
        NotificationCase{"success_without_a_window", "none", WgetEnd::Status(0),
                         kUrl, Record("Загрузка завершена", kUrl)},
        NotificationCase{"failure_without_a_window", "none", WgetEnd::Status(4),
                         kUrl,
                         Record("Загрузка не удалась",
                                kUrl + "\\nWGet завершился с кодом 4. Сбой "
                                       "сети: сервер не найден, не отвечает "
                                       "или связь прервалась.")},
        NotificationCase{"stopped_without_a_window", "none",
                         WgetEnd::Signal(SIGKILL), kUrl,
                         Record("Загрузка остановлена",
                                kUrl + "\\nWGet остановлен сигналом 9.")},
        NotificationCase{"stopped_in_a_shown_window", "shown",
                         WgetEnd::Signal(SIGTERM), kUrl, ""},
        NotificationCase{"no_url", "none", WgetEnd::Status(0), "",
                         Record("Загрузка завершена", "")},
        // A service that reads markup gets the address's "&" and "<" as
        // text.
        NotificationCase{
            "markup",
            "none",
            WgetEnd::Status(0),
            "http://h/?a=1&b=<2>",
            Record("Загрузка завершена", "http://h/?a=1&amp;b=&lt;2&gt;"),
            {"--markup"}},
        NotificationCase{"no_markup", "none", WgetEnd::Status(0),
                         "http://h/?a=1&b=<2>",
                         Record("Загрузка завершена", "http://h/?a=1&b=<2>")}),
    [](const auto& row) { return row.param.name; });

TEST_F(DownloadEndTest, TheNotificationNeverDelaysTheEnd) {
  const fs::path answer = dir_ / "answer";
  const NotificationService service(dir_.path(),
                                    {"--answer-when=" + answer.string()});
  MakeWget(WgetEnd::Status(0));
  testing::ChildProcess launcher(Command("none"));
  // The service has not answered yet, and will not before korvel-wget
  // ends.
  const auto ending = launcher.Wait(kLongEnough);
  ASSERT_TRUE(ending) << "korvel-wget waited for the notification service";
  EXPECT_EQ(ending->exit_code, 0);
  EXPECT_TRUE(service.Received(1));
  testing::WriteFile(answer, "");
}

TEST_F(DownloadEndTest, TheRuntimeFoldersBusIsFoundWithoutItsAddress) {
  const NotificationService service(dir_.path());
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_TRUE(address) << "run by ctest under dbus-run-session";
  const std::string prefix = "unix:path=";
  std::string socket = address;
  ASSERT_TRUE(socket.starts_with(prefix)) << socket;
  socket = socket.substr(prefix.size(), socket.find(',') - prefix.size());
  fs::create_directory(dir_ / "run");
  fs::create_symlink(socket, dir_ / "run" / "bus");
  MakeWget(WgetEnd::Status(0));
  const auto result =
      testing::RunProcess(Command("none"), dir_.path(),
                          {"DBUS_SESSION_BUS_ADDRESS=",
                           "XDG_RUNTIME_DIR=" + (dir_ / "run").string()});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(service.Received(1)) << service.Records();
}

// Without a bus, or without the service on it, there is no notification
// and no word about it, and the download ends as ever.
struct SilenceCase {
  std::string name;
  bool bus;
};

class SilenceTest : public DownloadEndTest,
                    public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceTest, NoNotificationIsNoProblem) {
  MakeWget(WgetEnd::Status(4));
  Strings environment;
  if (!GetParam().bus) {
    fs::create_directory(dir_ / "run");
    environment = {"DBUS_SESSION_BUS_ADDRESS=",
                   "XDG_RUNTIME_DIR=" + (dir_ / "run").string(), "DISPLAY=:97"};
  }
  const auto result =
      testing::RunProcess(Command("none"), dir_.path(), environment);
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(result.output, "");
  // No bus was started for it.
  EXPECT_TRUE(GetParam().bus || fs::is_empty(dir_ / "run"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilenceTest,
                         ::testing::Values(SilenceCase{"no_bus", false},
                                           SilenceCase{"no_service", true}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel

// Every case runs on a session bus of this program's own: the program runs
// itself again under dbus-run-session.
int main(int argc, char** argv) {
  if (!std::getenv("KORVEL_TEST_BUS")) {
    ::setenv("KORVEL_TEST_BUS", "1", 1);
    std::string config = std::string("--config-file=") + KORVEL_TEST_BUS_CONFIG;
    std::vector<char*> command = {const_cast<char*>("dbus-run-session"),
                                  config.data(), const_cast<char*>("--")};
    command.insert(command.end(), argv, argv + argc);
    command.push_back(nullptr);
    ::execvp(command[0], command.data());
    std::perror("dbus-run-session");
    return 1;
  }
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
