// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_wget_starter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvel::platform {
namespace {

// Starts wget with its passwords kept off every command line. SeparatePasswords splits the
// argument list into the secrets and the plain rest; Start writes the secrets to a new hand-over
// file, and Command builds one launch request from the launcher's path, that file's path, wget's
// path and the rest, in a terminal window where there is one. Refusal makes the same lookups and
// the same split without starting anything. The file has to be written before the launch, since
// the started launcher reads it.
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

}  // namespace

// Each argument takes the first branch that fits it. Where two password arguments share a command,
// the later value replaces the earlier one.
WgetHandOver SeparatePasswords(const WgetArguments& arguments) {
  WgetHandOver hand_over;
  WgetSecrets& secrets = hand_over.secrets;
  // Found before the loop, since the user's URL list has to move into the secrets wherever it
  // stands relative to the URL.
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

PosixWgetStarter::PosixWgetStarter(ProcessLauncher& launcher,
                                   ProgramFinder find,
                                   ProgramFinder find_companion,
                                   PasswordHandOver hand_over)
    : launcher_(launcher),
      find_(std::move(find)),
      find_companion_(std::move(find_companion)),
      hand_over_(std::move(hand_over)) {}

std::optional<WgetRefusal> PosixWgetStarter::Refusal(
    const WgetArguments& arguments) const {
  if (!find_("wget")) return WgetRefusal::kNoWget;
  const WgetSecrets secrets = SeparatePasswords(arguments).secrets;
  if (!secrets.usable()) return WgetRefusal::kUnusablePassword;
  // The launcher is needed only to carry secrets; without any, wget can be started directly.
  if (!secrets.empty() && !find_companion_(kWgetLauncherName)) {
    return WgetRefusal::kNoWgetLauncher;
  }
  return std::nullopt;
}

Status PosixWgetStarter::Start(const WgetArguments& arguments, ShowMode mode) {
  const auto wget = find_("wget");
  if (!wget) return NoSuchFile(Operation::kRun, "wget");
  WgetHandOver separated = SeparatePasswords(arguments);
  const WgetSecrets& secrets = separated.secrets;
  const auto wget_launcher = find_companion_(kWgetLauncherName);
  if (!secrets.empty() && !wget_launcher) {
    return NoSuchFile(Operation::kRun, std::string(kWgetLauncherName));
  }
  // Stays without a value when there are no secrets, so that no file is written and the launcher
  // gets no --secrets option.
  std::optional<std::filesystem::path> hand_over_file;
  if (!secrets.empty()) {
    hand_over_file = hand_over_.NewFile();
    if (Status error =
            hand_over_.Write(*hand_over_file, secrets.HandOverText())) {
      return error;
    }
  }
  Status error =
      launcher_.Launch(Command(*wget, wget_launcher, hand_over_file, arguments,
                               std::move(separated.command_line), mode));
  // A launched korvel-wget removes the file itself once it has read it. After a failed launch no
  // process will, so it is removed here.
  if (error && hand_over_file) hand_over_.Remove(*hand_over_file);
  return error;
}

LaunchRequest PosixWgetStarter::Command(
    const std::filesystem::path& wget,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::optional<std::filesystem::path>& hand_over_file,
    const WgetArguments& arguments, std::vector<std::string> command_line,
    ShowMode mode) const {
  // Settled first, because the launcher's --window value has to be in its arguments before
  // InTerminalWindow wraps the command.
  const bool in_terminal = FindTerminal(find_).has_value();
  // A terminal looks a bare "wget" up itself.
  LaunchRequest command{"wget", std::move(command_line), "", mode};
  // A launcher that is found takes wget's place even without secrets, since it also reports how
  // the download ended.
  if (wget_launcher) {
    WgetLauncherCommand launcher_command;
    if (hand_over_file) launcher_command.hand_over_file = *hand_over_file;
    launcher_command.window = !in_terminal ? WgetWindow::kNone
                              : mode == ShowMode::kMinimized
                                  ? WgetWindow::kMinimized
                                  : WgetWindow::kShown;
    launcher_command.url = MaskedUrl(arguments);
    // wget's path comes before its arguments: Parse stops reading options at the first argument
    // that does not begin with "--", so wget's own options after it are left alone. An absolute
    // path begins with a slash and holds in any working directory.
    launcher_command.wget.push_back(std::filesystem::absolute(wget).string());
    launcher_command.wget.insert(launcher_command.wget.end(),
                                 command.arguments.begin(),
                                 command.arguments.end());
    command.program = wget_launcher->string();
    command.arguments = launcher_command.Arguments();
  }
  if (auto in_window = InTerminalWindow(command, find_)) return *in_window;
  // No terminal looks the name up here, so the bare "wget" gives way to the path that was found.
  command.program = (wget_launcher ? *wget_launcher : wget).string();
  return command;
}

// Changes this process's own environment, which is not safe while another thread reads it.
void PosixWgetStarter::ClearLeftovers() {
  ForgetRetiredPasswordVariables();
  hand_over_.RemoveStale();
}

std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<PosixWgetStarter>(launcher);
}

}  // namespace korvel::platform
