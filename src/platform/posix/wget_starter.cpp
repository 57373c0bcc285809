// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/wget_starter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Turns the arguments of one download into a running wget and keeps passwords off the command
// line. SeparatePasswords splits the arguments into harmless ones and secrets; Start writes the
// secrets to a hand-over file, has Command build the request that names it, and launches that.
// Refusal makes the same split and lookups without starting anything, and it alone checks that the
// passwords are usable, so it belongs before Start. VersionText runs a program for its version
// text and is the default way to ask the downloader which one it is.
extern char** environ;

namespace korvel::platform {
namespace {

// The reference points into the secrets passed in, so assigning to it fills them. The proxy's
// return stands after the switch, so that every path returns a slot.
std::optional<std::string>& Slot(WgetSecrets& secrets,
                                 PasswordCommand command) {
  switch (command) {
    case PasswordCommand::kHttpPassword:
      return secrets.http_password;
    case PasswordCommand::kFtpPassword:
      return secrets.ftp_password;
    case PasswordCommand::kProxyPassword:
      break;
  }
  return secrets.proxy_password;
}

// Reads what the child writes to the pipe until it closes it, the limit is
// reached or the time is up.
std::string ReadUntilClosed(int fd, std::chrono::steady_clock::time_point end,
                            std::size_t limit) {
  std::string text;
  char buffer[4096];
  while (text.size() < limit) {
    // The time left is worked out anew in each round from a fixed end, so neither signals nor a
    // program that writes in small pieces can stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    // poll also reports a closed pipe as ready; read then gives 0, which ends the loop.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  // The last read may overshoot the limit: 65535 bytes held and 4096 more make 69631, cut back to
  // 65536.
  return text.substr(0, std::min(text.size(), limit));
}

}  // namespace

std::string VersionText(const std::filesystem::path& program) {
  constexpr std::size_t kLimit = 64 * 1024;
  constexpr auto kPatience = std::chrono::seconds(5);
  int pipe_ends[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile. The child still gets
  // its output, as the dup2 copy does not inherit the flag.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string path = program.string();
  char version_option[] = "--version";
  char* argv[] = {const_cast<char*>(path.c_str()), version_option, nullptr};
  pid_t child = 0;
  // posix_spawn returns the error number itself, and child holds a process only when that is 0. It
  // takes the path as given, without a search in PATH.
  const int error =
      ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  std::string text;
  if (error == 0) {
    // The end of the output can be seen only because the parent has closed its own writing end by
    // now; otherwise each call would last until the time is up.
    text = ReadUntilClosed(
        pipe_ends[0], std::chrono::steady_clock::now() + kPatience, kLimit);
    // A program that still runs has said all it will.
    ::kill(child, SIGKILL);
    // Waiting collects the child, so that no zombie stays. Until then its process number cannot be
    // reused, so the kill above cannot hit another process, even when the child has already ended.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(pipe_ends[0]);
  return text;
}

WgetHandOver SeparatePasswords(const WgetArguments& arguments) {
  WgetHandOver hand_over;
  WgetSecrets& secrets = hand_over.secrets;
  // Settled before the loop, because a URL list may stand ahead of the URL among the arguments.
  const bool url_has_password = UrlLoginPassword(arguments) != nullptr;
  for (const WgetArgument& argument : arguments) {
    const auto& password = argument.password;
    if (password && password->url_without_password) {
      // The URL goes to wget whole, its login with it, in a URL list of its
      // own; wget asks no use_askpass program for a password that the URL
      // gives.
      secrets.url = argument.text;
      secrets.leave_out_askpass = true;
    } else if (password) {
      // The value goes to its slot and nothing to the command line; a second argument for the same
      // slot replaces the first.
      Slot(secrets, password->command) = password->value;
    } else if (url_has_password && argument.role == ArgumentRole::kUrlList) {
      // wget reads one list: the URL's, which then holds the user's too.
      secrets.url_list = argument.text.substr(kUrlListOption.size());
    } else if (!argument.text.empty()) {
      // An empty argument cannot stand in the parameter text (unquoted, it
      // is nothing), so none has ever reached wget: an empty URL.
      hand_over.command_line.push_back(argument.text);
    }
  }
  return hand_over;
}

// The launcher is kept by reference and must outlive this object; the other parts are moved in and
// owned.
PosixWgetStarter::PosixWgetStarter(ProcessLauncher& launcher,
                                   ProgramFinder find,
                                   ProgramFinder find_companion,
                                   PasswordHandOver hand_over, VersionAsker ask)
    : launcher_(launcher),
      find_(std::move(find)),
      find_companion_(std::move(find_companion)),
      hand_over_(std::move(hand_over)),
      detection_(std::move(ask)) {}

DownloaderFound PosixWgetStarter::Downloader() const {
  for (const std::string_view name : {kWgetName, kWget2Name}) {
    if (const auto path = find_(name)) return detection_.Of(*path, name);
  }
  return {};
}

std::optional<WgetRefusal> PosixWgetStarter::Refusal(
    const DownloaderFound& downloader, const WgetArguments& arguments) const {
  if (!downloader.found()) return WgetRefusal::kNoWget;
  const WgetSecrets secrets = SeparatePasswords(arguments).secrets;
  if (!secrets.usable(downloader.kind)) return WgetRefusal::kUnusablePassword;
  if (!secrets.empty() && !find_companion_(kWgetLauncherName)) {
    return WgetRefusal::kNoWgetLauncher;
  }
  return std::nullopt;
}

Status PosixWgetStarter::Start(const DownloaderFound& downloader,
                               const WgetArguments& arguments, ShowMode mode) {
  if (!downloader.found()) {
    return NoSuchFile(Operation::kRun, std::string(kWgetName));
  }
  WgetHandOver separated = SeparatePasswords(arguments);
  const WgetSecrets& secrets = separated.secrets;
  const auto wget_launcher = find_companion_(kWgetLauncherName);
  if (!secrets.empty() && !wget_launcher) {
    return NoSuchFile(Operation::kRun, std::string(kWgetLauncherName));
  }
  std::optional<std::filesystem::path> hand_over_file;
  if (!secrets.empty()) {
    hand_over_file = hand_over_.NewFile();
    if (Status error =
            hand_over_.Write(*hand_over_file, secrets.HandOverText())) {
      return error;
    }
  }
  Status error = launcher_.Launch(
      Command(downloader, wget_launcher, hand_over_file, arguments,
              std::move(separated.command_line), mode));
  if (error && hand_over_file) hand_over_.Remove(*hand_over_file);
  return error;
}

LaunchRequest PosixWgetStarter::Command(
    const DownloaderFound& wget,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::optional<std::filesystem::path>& hand_over_file,
    const WgetArguments& arguments, std::vector<std::string> command_line,
    ShowMode mode) const {
  const bool in_terminal = FindTerminal(find_).has_value();
  // The program found, absolute: korvel-wget and the terminal run it as it
  // is, from whichever folder they are in.
  const std::string wget_path = std::filesystem::absolute(wget.path).string();
  LaunchRequest command{wget_path, std::move(command_line), "", mode};
  if (wget_launcher) {
    WgetLauncherCommand launcher_command;
    if (hand_over_file) launcher_command.hand_over_file = *hand_over_file;
    launcher_command.window = !in_terminal ? WgetWindow::kNone
                              : mode == ShowMode::kMinimized
                                  ? WgetWindow::kMinimized
                                  : WgetWindow::kShown;
    launcher_command.url = MaskedUrl(arguments);
    launcher_command.downloader = wget.kind;
    launcher_command.wget.push_back(wget_path);
    launcher_command.wget.insert(launcher_command.wget.end(),
                                 command.arguments.begin(),
                                 command.arguments.end());
    command.program = wget_launcher->string();
    command.arguments = launcher_command.Arguments();
  }
  if (auto in_window = InTerminalWindow(command, find_)) return *in_window;
  return command;
}

void PosixWgetStarter::ClearLeftovers() {
  ForgetRetiredPasswordVariables();
  hand_over_.RemoveStale();
}

// Leaves the program finders, the hand-over folder and the version asker at the constructor's
// defaults, which use the real environment.
std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<PosixWgetStarter>(launcher);
}

}  // namespace korvel::platform
