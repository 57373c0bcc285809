// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_wget_starter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvel::platform {
namespace {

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

// The password of the login inside the URL, when it has one.
const WgetPassword* UrlLogin(const WgetArguments& arguments) {
  for (const WgetArgument& argument : arguments) {
    if (argument.password && argument.password->url_without_password) {
      return &*argument.password;
    }
  }
  return nullptr;
}

}  // namespace

WgetHandOver SeparatePasswords(const WgetArguments& arguments) {
  WgetHandOver hand_over;
  WgetSecrets& secrets = hand_over.secrets;
  const WgetPassword* url_login = UrlLogin(arguments);
  // The URL's login wins over the login fields' for the URL's host, as it
  // would inside the URL. The fields' name goes too: wget gives the startup
  // file's password to every host, and no other host (one that a
  // redirection leads to) may have the URL's password under another name.
  const bool url_gives_http =
      url_login && url_login->command == PasswordCommand::kHttpPassword;
  for (const WgetArgument& argument : arguments) {
    if (const auto& password = argument.password) {
      const bool in_url = password->url_without_password.has_value();
      const bool yields_to_url =
          url_gives_http && !in_url &&
          password->command == PasswordCommand::kHttpPassword;
      if (!yields_to_url) Slot(secrets, password->command) = password->value;
      if (in_url) {
        hand_over.command_line.push_back(*password->url_without_password);
        // wget asks no use_askpass program for a password that the URL
        // gives.
        secrets.leave_out_askpass = true;
      }
      continue;
    }
    if (argument.is_http_user && url_gives_http) continue;
    // An empty argument cannot stand in the parameter text (unquoted, it is
    // nothing), so none has ever reached wget: an empty URL.
    if (!argument.text.empty()) hand_over.command_line.push_back(argument.text);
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
  std::optional<std::filesystem::path> hand_over_file;
  if (!secrets.empty()) {
    hand_over_file = hand_over_.NewFile();
    if (Status error =
            hand_over_.Write(*hand_over_file, secrets.HandOverText())) {
      return error;
    }
  }
  Status error =
      launcher_.Launch(Command(*wget, wget_launcher, hand_over_file,
                               std::move(separated.command_line), mode));
  if (error && hand_over_file) hand_over_.Remove(*hand_over_file);
  return error;
}

LaunchRequest PosixWgetStarter::Command(
    const std::filesystem::path& wget,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::optional<std::filesystem::path>& hand_over_file,
    std::vector<std::string> arguments, ShowMode mode) const {
  // A terminal looks a bare "wget" up itself.
  LaunchRequest command{"wget", std::move(arguments), "", mode};
  if (wget_launcher) {
    std::vector<std::string> front;
    if (hand_over_file) {
      front.push_back(std::string(kHandOverOption) + hand_over_file->string());
    }
    front.push_back(std::filesystem::absolute(wget).string());
    command.program = wget_launcher->string();
    command.arguments.insert(command.arguments.begin(), front.begin(),
                             front.end());
  }
  if (auto in_terminal = InTerminalWindow(command, find_)) return *in_terminal;
  command.program = (wget_launcher ? *wget_launcher : wget).string();
  return command;
}

void PosixWgetStarter::ClearLeftovers() {
  ForgetRetiredPasswordVariables();
  hand_over_.RemoveStale();
}

std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<PosixWgetStarter>(launcher);
}

}  // namespace korvel::platform
