// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/paths.h"

// Finds programs, starts them detached from this process, and builds the requests that open a file
// on the desktop or run a command in a terminal window. Launch settles the program's path and
// arguments, then forks a child that forks again; the grandchild becomes the program, and a pipe
// carries an errno value back when it cannot. OpenWithDesktop, OpenHelpText and InTerminalWindow
// start nothing: they return a LaunchRequest for the caller to launch.
extern char** environ;

namespace korvel::platform {
namespace fs = std::filesystem;

namespace {

Error CannotRun(std::string_view program, int error_number) {
  return SystemError(Operation::kRun, std::string(program), error_number);
}

// Folders can pass the X_OK test as well, hence the check for a regular file. stat follows links,
// so a link to a program counts.
bool IsExecutableFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Tells the parent why the child could not run the program, and ends.
[[noreturn]] void ReportAndExit(int report_fd, int error_number) {
  // An int is far below PIPE_BUF, so it arrives in one piece. _exit, unlike exit, neither runs the
  // parent's exit handlers nor flushes its copied stdio buffers a second time.
  [[maybe_unused]] const ssize_t ignored =
      ::write(report_fd, &error_number, sizeof error_number);
  ::_exit(127);
}

// Runs in the child of fork(), so only async-signal-safe calls: everything
// else was prepared before.
[[noreturn]] void RunDetached(const char* program, char* const* argv,
                              char* const* envp, const char* folder,
                              int null_fd, int report_fd) {
  ::setsid();
  // setsid made this child a session leader. The grandchild is not one, so it cannot pick up a
  // controlling terminal by opening one, and the child's quick exit lets the parent's waitpid
  // return.
  const pid_t grandchild = ::fork();
  if (grandchild < 0) ReportAndExit(report_fd, errno);
  if (grandchild > 0) ::_exit(0);

  // The signal mask also survives exec, so it is emptied or the program would start with signals
  // blocked.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Ignored signals stay ignored across exec; the program gets the defaults.
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  // Signals whose action cannot be changed, such as SIGKILL, merely fail here, and the loop goes
  // on.
  for (int signal = 1; signal < NSIG; ++signal) {
    ::sigaction(signal, &by_default, nullptr);
  }
  // An empty folder leaves the program in the current one.
  if (*folder && ::chdir(folder) != 0) ReportAndExit(report_fd, errno);
  if (::dup2(null_fd, STDIN_FILENO) < 0) ReportAndExit(report_fd, errno);
  // No descriptor of ours beyond the standard three reaches the program.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execve(program, argv, envp);
  // Reached only when execve fails. The report pipe is still open then, because close_range only
  // marked the descriptors to close on exec.
  ReportAndExit(report_fd, errno);
}

// The pointers lead into the strings, which must outlive them and stay unchanged. execve needs the
// null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Status PosixLauncher::Launch(const LaunchRequest& request) {
  const auto found = FindProgram(request.program);
  if (!found) return CannotRun(request.program, ENOENT);
  // Absolute, since the child changes its folder before exec.
  const std::string program = fs::absolute(*found).string();
  // The program sees the name as it was requested, not the path that the search found.
  std::vector<std::string> argv_strings = {request.program};
  argv_strings.insert(argv_strings.end(), request.arguments.begin(),
                      request.arguments.end());
  const std::vector<char*> argv = Pointers(argv_strings);

  std::array<int, 2> report{};
  // Close-on-exec makes success visible: a working execve closes the last write end, and the read
  // below meets the end of the pipe.
  if (::pipe2(report.data(), O_CLOEXEC) != 0) {
    return CannotRun(request.program, errno);
  }
  const int null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) {
    // Kept aside because the closes may change errno.
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return CannotRun(request.program, error);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    RunDetached(program.c_str(), argv.data(), environ,
                request.working_directory.c_str(), null_fd, report[1]);
  }
  // The fork's errno is saved before the closes can change it. The parent's own write end has to
  // be closed before the read below, which would otherwise wait for an end that never comes.
  const int fork_error = child < 0 ? errno : 0;
  ::close(report[1]);
  ::close(null_fd);
  if (child > 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // The report pipe closes without a word when exec succeeds.
  int error = fork_error;
  if (!error) {
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 &&
           errno == EINTR) {
    }
    // Nothing read means that exec succeeded; a whole int is the errno of the step that failed.
    if (n != static_cast<ssize_t>(sizeof error)) error = 0;
  }
  ::close(report[0]);
  if (error) return CannotRun(request.program, error);
  return std::nullopt;
}

std::optional<fs::path> FindProgramIn(std::string_view name,
                                      std::string_view search_path) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    const fs::path path(name);
    return IsExecutableFile(path) ? std::optional(path) : std::nullopt;
  }
  while (true) {
    const std::size_t colon = search_path.find(':');
    // "/usr/bin::/bin" yields "/usr/bin", then an empty entry, searched as ".", then "/bin". The
    // last entry has no colon, so substr takes all that is left.
    const std::string_view folder = search_path.substr(0, colon);
    const fs::path candidate =
        (folder.empty() ? fs::path(".") : fs::path(folder)) / name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    search_path.remove_prefix(colon + 1);
  }
}

std::optional<fs::path> FindProgram(std::string_view name) {
  if (const char* path = std::getenv("PATH")) return FindProgramIn(name, path);
  // The first call only asks for the size, which includes the closing null; that is cut off after
  // the second.
  const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
  std::string fallback(size, '\0');
  ::confstr(_CS_PATH, fallback.data(), size);
  fallback.resize(size > 0 ? size - 1 : 0);
  return FindProgramIn(name, fallback);
}

std::optional<fs::path> FindCompanionProgramIn(
    std::string_view name, const fs::path& executable_folder,
    const fs::path& installed_folder) {
  // Without this check an unknown executable folder would turn both candidates into paths relative
  // to the current folder.
  if (executable_folder.empty()) return std::nullopt;
  // From "/usr/bin" and "../libexec/korvel" the second folder becomes "/usr/libexec/korvel". The
  // copy beside the executable wins when both exist.
  for (const fs::path& folder :
       {executable_folder,
        (executable_folder / installed_folder).lexically_normal()}) {
    const fs::path candidate = folder / name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> FindCompanionProgram(std::string_view name) {
  return FindCompanionProgramIn(name, ExecutableFolder(),
                                KORVEL_COMPANIONS_FROM_BINARY);
}

std::unique_ptr<ProcessLauncher> SystemLauncher() {
  return std::make_unique<PosixLauncher>();
}

LaunchRequest OpenWithDesktop(std::string target) {
  return LaunchRequest{"xdg-open", {std::move(target)}, "", ShowMode::kNormal};
}

Result<LaunchRequest> OpenHelpText(std::string_view name,
                                   const std::vector<fs::path>& folders) {
  // The current folder comes first, as it always has: the folder chooser may
  // have moved it to texts of the user's own. A program started from the
  // desktop menu, in the home folder, finds the copies that came with it.
  std::error_code ignored;
  std::vector<fs::path> candidates = {fs::absolute(name, ignored)};
  for (const fs::path& folder : folders) candidates.push_back(folder / name);
  for (const fs::path& path : candidates) {
    if (fs::is_regular_file(path, ignored)) {
      return OpenWithDesktop(path.string());
    }
  }
  // The error names the first candidate, the one in the current folder.
  return NoSuchFile(Operation::kOpen, candidates.front());
}

bool IsXtermFamily(const fs::path& terminal) {
  std::error_code error;
  // When the links cannot be resolved, the name as given is judged instead.
  fs::path resolved = fs::canonical(terminal, error);
  if (error) resolved = terminal;
  const std::string name = resolved.filename().string();
  for (std::string_view family : {"xterm", "uxterm", "lxterm", "koi8rxterm",
                                  "rxvt", "urxvt", "rxvt-unicode"}) {
    if (name == family) return true;
  }
  return false;
}

std::optional<fs::path> FindTerminal(const ProgramFinder& find) {
  return find("x-terminal-emulator");
}

std::optional<LaunchRequest> InTerminalWindow(const LaunchRequest& command,
                                              const ProgramFinder& find) {
  const auto terminal = FindTerminal(find);
  if (!terminal) return std::nullopt;
  LaunchRequest request{
      terminal->string(), {}, command.working_directory, command.show};
  // The option has to come before -e, since xterm takes everything after -e as the command to run.
  if (command.show == ShowMode::kMinimized && IsXtermFamily(*terminal)) {
    request.arguments.push_back("-iconic");
  }
  request.arguments.push_back("-e");
  request.arguments.push_back(command.program);
  request.arguments.insert(request.arguments.end(), command.arguments.begin(),
                           command.arguments.end());
  return request;
}

}  // namespace korvel::platform
