// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-wget [--secrets=FILE] [--window=WINDOW] [--url=URL]
//             [--downloader=wget2] WGET [ARG...]
// (wget_launcher_command.h): runs WGET with the arguments as its child and
// ends as it ends: with its exit status, or by the signal that ended it.
// Signals that ask the download to stop (SIGHUP, SIGINT, SIGQUIT, SIGTERM)
// are passed on to wget, which decides. With a window mode, the end is
// shown as download_end.h says.
//
// With --secrets, FILE is a hand-over file of Korvel's (wget_passwords.h):
// korvel-wget reads and removes it at once and gives wget the passwords in
// a startup file in memory, never on the command line, which every user
// can read; a URL whose login carries a password goes whole into a URL
// list in memory, followed by the user's own list, which wget reads as its
// only one (-i). Both files stay korvel-wget's own: wget opens them by a
// path under /proc/<korvel-wget>/fd/, which only the same user may open,
// and inherits no descriptor of them that a program wget starts (a
// use_askpass helper, say) could inherit in turn.
//
// Given --config, GNU Wget 1.x reads that one file instead of its usual
// two, so the startup file repeats them first: the system's ($SYSTEM_WGETRC
// when it exists, else /etc/wgetrc), then the user's ($WGETRC, else
// ~/.wgetrc). GNU Wget2 (--downloader=wget2) reads its own startup files
// first and the --config file after them, so its startup file holds the
// passwords alone, in its own form.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wget_launcher_command.h"
#include "platform/wget_passwords.h"
#include "wgetlauncher/download_end.h"

extern char** environ;

namespace {

using korvel::platform::Downloader;
using korvel::platform::WgetSecrets;

constexpr const char* kSystemStartupFile = "/etc/wgetrc";

// What keeps wget from starting: korvel-wget's exit status and why.
struct CannotStart {
  int exit_code;
  std::string message;
};

[[noreturn]] void Fail(int exit_code, std::string message) {
  throw CannotStart{exit_code, std::move(message)};
}

std::string ErrorText(int error_number) { return std::strerror(error_number); }

// --- The passwords -------------------------------------------------------

// Reads and removes the hand-over file, once it is sure to be one of the
// user's own that no one else could have read or written.
WgetSecrets TakeHandOver(const std::string& path, Downloader downloader) {
  const auto refuse = [&](const std::string& why) {
    Fail(2, "cannot take the passwords from " + path + " (" + why +
                "); wget does not start.");
  };
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) refuse(ErrorText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) refuse(ErrorText(errno));
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0 ||
      info.st_size > static_cast<off_t>(korvel::platform::kHandOverLimit)) {
    refuse("not a hand-over file of the user's own");
  }
  ::unlink(path.c_str());
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  int read_error = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_error = errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  auto secrets = WgetSecrets::FromHandOver(
      std::string_view(text).substr(0, done), downloader);
  ::explicit_bzero(text.data(), text.size());
  if (read_error) refuse(ErrorText(read_error));
  if (!secrets) refuse("damaged");
  return *std::move(secrets);
}

// --- The startup file ----------------------------------------------------

// Appends what is left to read; 0, or the error that cut it short.
int ReadAll(int fd, std::string& text) {
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return 0;
}

// 0 when the file is there, else why not.
int Missing(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 ? 0 : errno;
}

bool Exists(const char* path) { return Missing(path) == 0; }

std::string SystemStartupFile() {
  const char* chosen = std::getenv("SYSTEM_WGETRC");
  if (chosen && Exists(chosen)) return chosen;
  return Exists(kSystemStartupFile) ? kSystemStartupFile : "";
}

// Empty when there is none. A $WGETRC that names nothing ends the program
// as it would end wget.
std::string UserStartupFile() {
  if (const char* chosen = std::getenv("WGETRC"); chosen && *chosen) {
    if (const int error = Missing(chosen)) {
      Fail(1, std::string("WGETRC points to ") + chosen +
                  ", which couldn't be accessed because of error: " +
                  ErrorText(error) + ".");
    }
    return chosen;
  }
  const char* home = std::getenv("HOME");
  if (!home) {
    const passwd* user = ::getpwuid(::getuid());
    if (!user || !user->pw_dir) return "";
    home = user->pw_dir;
  }
  const std::string file = std::string(home) + "/.wgetrc";
  // wget skips a user file that is the system's own.
  if (file == kSystemStartupFile || !Exists(file.c_str())) return "";
  return file;
}

// Whether a startup file line sets use_askpass. wget skips blanks before a
// command and ignores its letter case, "-" and "_".
bool SetsAskpass(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
    ++i;
  std::string name;
  for (; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (!std::isalnum(c) && c != '-' && c != '_') break;
    if (c != '-' && c != '_') name += static_cast<char>(std::tolower(c));
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
    ++i;
  return name == "useaskpass" && i < line.size() && line[i] == '=';
}

// Adds a startup file's lines (but those that set use_askpass, when asked),
// or says why it could not; wget goes on without an unreadable startup
// file too.
void AppendLines(std::string& config, const std::string& file,
                 bool leave_out_askpass) {
  if (file.empty()) return;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "korvel-wget: Cannot read %s (%s).\n", file.c_str(),
                 std::strerror(errno));
    return;
  }
  std::string text;
  if (const int error = ReadAll(fd, text)) {
    std::fprintf(stderr, "korvel-wget: Cannot read %s (%s).\n", file.c_str(),
                 std::strerror(error));
  }
  ::close(fd);
  if (!text.empty() && text.back() != '\n') text += '\n';
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = text.find('\n', begin) + 1;
    const std::string_view line(text.data() + begin, end - begin);
    if (!leave_out_askpass || !SetsAskpass(line)) config += line;
    begin = end;
  }
}

// A file in memory with the content, open on a descriptor of korvel-wget's
// alone (closed on exec, so that wget and what it starts inherit nothing),
// and the argument that names it to wget: the option, then its path under
// /proc. wget refuses a pipe as its startup file.
struct MemoryFile {
  int fd;
  std::string argument;
};

MemoryFile InMemory(const char* name, const std::string& content,
                    std::string_view option) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) Fail(1, "memfd_create: " + ErrorText(errno));
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(1, "memfd: " + ErrorText(errno));
    done += static_cast<std::size_t>(n);
  }
  return {fd, std::string(option) + "/proc/" + std::to_string(::getpid()) +
                  "/fd/" + std::to_string(fd)};
}

// The startup file with the passwords, after the lines of the user's
// startup files when the downloader reads them no other way.
MemoryFile WithPasswords(const WgetSecrets& secrets, Downloader downloader) {
  std::string config;
  if (korvel::platform::SpellingOf(downloader).config_replaces_startup_files) {
    AppendLines(config, SystemStartupFile(), secrets.leave_out_askpass);
    AppendLines(config, UserStartupFile(), secrets.leave_out_askpass);
  }
  config += secrets.StartupLines(downloader);
  const MemoryFile file = InMemory("wgetrc", config, "--config=");
  ::explicit_bzero(config.data(), config.size());
  return file;
}

// The user's URL list as wget reads it: "-" is the standard input.
std::string UserUrlList(const std::string& path) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO
                                : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  const int error = fd < 0 ? errno : ReadAll(fd, text);
  if (fd >= 0 && !standard_input) ::close(fd);
  if (error) {
    Fail(3, "cannot read the URL list " + path + " (" + ErrorText(error) +
                "); wget does not start.");
  }
  return text;
}

// The URL with its login, then the user's list. wget reads the URLs of its
// command line before its list; the last -i it is given is the one it
// reads.
MemoryFile UrlList(const WgetSecrets& secrets) {
  std::string text = secrets.UrlListText(
      secrets.url_list ? UserUrlList(*secrets.url_list) : std::string());
  const MemoryFile file = InMemory("urls", text, "--input-file=");
  ::explicit_bzero(text.data(), text.size());
  return file;
}

// --- wget as a child -----------------------------------------------------

// wget's process number while it may be signalled: until it is reaped, the
// number cannot pass to another process.
volatile sig_atomic_t g_wget = 0;

extern "C" void PassOn(int signal) {
  const int saved = errno;
  if (g_wget > 0) ::kill(static_cast<pid_t>(g_wget), signal);
  errno = saved;
}

// Starts wget with the signals as korvel-wget got them, and passes on the
// signals that korvel-wget was not told to ignore.
pid_t StartWget(std::vector<char*>& argv) {
  sigset_t passed_on;
  sigset_t before;
  ::sigemptyset(&passed_on);
  for (const int signal : korvel::wgetlauncher::kStopSignals)
    ::sigaddset(&passed_on, signal);
  ::sigprocmask(SIG_BLOCK, &passed_on, &before);

  sigset_t defaults;
  ::sigemptyset(&defaults);
  for (const int signal : korvel::wgetlauncher::kStopSignals) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;
    action.sa_handler = PassOn;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::sigaddset(&defaults, signal);
  }
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  ::posix_spawnattr_setsigmask(&attributes, &before);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t wget = 0;
  const int error =
      ::posix_spawn(&wget, argv[0], nullptr, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  if (!error) g_wget = wget;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (error)
    Fail(127, std::string("cannot run ") + argv[0] + ": " + ErrorText(error));
  return wget;
}

// Waits for wget to end; its wait status.
int WaitFor(pid_t wget) {
  siginfo_t ended{};
  while (::waitid(P_PID, static_cast<id_t>(wget), &ended, WEXITED | WNOWAIT) !=
             0 &&
         errno == EINTR) {
  }
  g_wget = 0;
  int status = 0;
  while (::waitpid(wget, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Ends the way wget ended: with its exit status, or by its signal.
[[noreturn]] void EndLike(int status) {
  if (WIFEXITED(status)) std::exit(WEXITSTATUS(status));
  const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
  // wget's crash is wget's: no core of korvel-wget's.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::signal(signal, SIG_DFL);
  sigset_t just;
  ::sigemptyset(&just);
  ::sigaddset(&just, signal);
  ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

// Starts wget as the command asks and waits for it; its wait status.
int RunWget(korvel::platform::WgetLauncherCommand& command) {
  std::optional<WgetSecrets> secrets;
  if (command.hand_over_file) {
    secrets = TakeHandOver(*command.hand_over_file, command.downloader);
  }
  std::vector<char*> wget_argv;
  for (std::string& argument : command.wget) {
    wget_argv.push_back(argument.data());
  }
  std::optional<MemoryFile> startup_file;
  std::optional<MemoryFile> url_list;
  if (secrets && !secrets->empty()) {
    startup_file = WithPasswords(*secrets, command.downloader);
    wget_argv.insert(wget_argv.begin() + 1, startup_file->argument.data());
    if (secrets->url) {
      url_list = UrlList(*secrets);
      wget_argv.push_back(url_list->argument.data());
    }
    secrets->Wipe();
  }
  wget_argv.push_back(nullptr);
  const int status = WaitFor(StartWget(wget_argv));
  for (const auto* file : {&startup_file, &url_list}) {
    if (*file) ::close((*file)->fd);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  korvel::platform::ForgetRetiredPasswordVariables();
  auto command = korvel::platform::WgetLauncherCommand::Parse(
      std::vector<std::string_view>(argv + 1, argv + argc));
  if (!command) {
    std::fprintf(stderr,
                 "korvel-wget: usage: korvel-wget [--secrets=FILE] "
                 "[--window=shown|minimized|none] [--url=URL] "
                 "[--downloader=wget2] WGET [ARG...]\n");
    return 2;
  }
  const korvel::wgetlauncher::DownloadEnd end(command->window,
                                              command->url.value_or(""));
  int status = 0;
  try {
    status = RunWget(*command);
  } catch (const CannotStart& failure) {
    std::fprintf(stderr, "korvel-wget: %s\n", failure.message.c_str());
    end.AfterCannotStart();
    return failure.exit_code;
  }
  end.AfterWget(status);
  EndLike(status);
}
