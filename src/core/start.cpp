// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/start.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/compose.h"
#include "core/quoting.h"
#include "core/url_login.h"

namespace korvel::core {

using platform::LaunchRequest;
using platform::ShowMode;

platform::Status WriteCommandLog(const std::string& file_name,
                                 std::string_view masked_parameter_text,
                                 const platform::Files& files) {
  std::string line(kCommandLogProgram);
  (line += masked_parameter_text) += "\r\n";
  return files.Rewrite(file_name, line);
}

namespace {

constexpr std::string_view kHttpPasswordOption = "--http-passwd=";
constexpr std::string_view kProxyPasswordOption = "--proxy-passwd=";
constexpr std::string_view kHttpUserOption = "--http-user=";

// Takes the value of the arguments that begin with the option out of them.
std::optional<std::string> TakeValue(std::vector<std::string>& arguments,
                                     std::string_view option) {
  std::optional<std::string> value;
  std::erase_if(arguments, [&](const std::string& argument) {
    if (!argument.starts_with(option)) return false;
    value = argument.substr(option.size());
    return true;
  });
  return value;
}

// Takes every password out of wget's arguments.
platform::WgetSecrets TakeSecrets(std::vector<std::string>& arguments) {
  platform::WgetSecrets secrets;
  secrets.http_password = TakeValue(arguments, kHttpPasswordOption);
  secrets.proxy_password = TakeValue(arguments, kProxyPasswordOption);
  // Every option argument begins with "-", and Start refuses a URL that
  // does: the URL is the argument that does not.
  const auto url = std::ranges::find_if(
      arguments, [](const std::string& a) { return !a.starts_with('-'); });
  if (url == arguments.end()) return secrets;
  const auto password = FindUrlPassword(*url);
  if (!password) return secrets;
  std::string decoded = DecodeUrlPassword(std::string_view(*url).substr(
      password->begin, password->end - password->begin));
  *url = WithoutUrlPassword(*url);
  // wget asks no use_askpass program for a password that the URL gives.
  secrets.leave_out_askpass = true;
  if (password->scheme == LoginScheme::kFtp) {
    secrets.ftp_password = std::move(decoded);
    return secrets;
  }
  // The URL's login wins over the login fields' for the URL's host, as it
  // would inside the URL. The fields' name goes too: wget gives the startup
  // file's password to every host, and no other host (one that a
  // redirection leads to) may have the URL's password under another name.
  TakeValue(arguments, kHttpUserOption);
  secrets.http_password = std::move(decoded);
  return secrets;
}

platform::Error Refusal(std::string_view message) {
  return platform::Error{0, std::string(message)};
}

}  // namespace

WgetLaunch WgetLaunchRequest(
    std::string_view parameter_text, bool minimized,
    const platform::ProgramFinder& find,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::filesystem::path& hand_over_file) {
  const auto wget = find("wget");
  if (!wget) return Refusal(kWgetMissingMessage);
  std::vector<std::string> arguments = SplitArguments(parameter_text);
  platform::WgetSecrets secrets = TakeSecrets(arguments);
  if (!secrets.usable()) return Refusal(kPasswordUnusableMessage);
  if (!wget_launcher && !secrets.empty()) {
    return Refusal(kWgetLauncherMissingMessage);
  }
  // A terminal looks a bare "wget" up itself.
  LaunchRequest command{"wget", std::move(arguments), "",
                        minimized ? ShowMode::kMinimized : ShowMode::kNormal};
  if (wget_launcher) {
    std::vector<std::string> front;
    if (!secrets.empty()) {
      front.push_back(std::string(platform::kHandOverOption) +
                      hand_over_file.string());
    }
    front.push_back(std::filesystem::absolute(*wget).string());
    command.program = wget_launcher->string();
    command.arguments.insert(command.arguments.begin(), front.begin(),
                             front.end());
  }
  if (auto in_terminal = platform::InTerminalWindow(command, find)) {
    return WgetCommand{*std::move(in_terminal), std::move(secrets)};
  }
  command.program = (wget_launcher ? *wget_launcher : *wget).string();
  return WgetCommand{std::move(command), std::move(secrets)};
}

DownloadActions::DownloadActions(OptionSet& options, HistoryList& url_history,
                                 HistoryList& folder_history,
                                 platform::ProcessLauncher& launcher,
                                 platform::MessageBoxes& messages,
                                 platform::Files files,
                                 platform::ProgramFinder find,
                                 platform::ProgramFinder find_companion,
                                 platform::PasswordHandOver hand_over)
    : options_(options),
      url_history_(url_history),
      folder_history_(folder_history),
      launcher_(launcher),
      messages_(messages),
      files_(std::move(files)),
      find_(std::move(find)),
      find_companion_(std::move(find_companion)),
      hand_over_(std::move(hand_over)) {}

void DownloadActions::btn_StartClick() {
  url_history_.Remember();
  folder_history_.Remember();
  const OptionValues values = options_.Snapshot();
  const std::string parameter_text = ComposeArguments(values);
  if (CountCharacters(parameter_text) > kParameterTextLimit) {
    platform::ShowError(messages_, kCommandTooLongMessage);
    return;
  }
  // The URL is wget's only argument without option letters of its own: one
  // pasted or passed in as "-o..." or "-e..." would change what wget does.
  if (values.url.starts_with('-')) {
    platform::ShowError(messages_, kUrlLooksLikeOptionMessage);
    return;
  }
  if (values.save_command) {
    const auto error =
        WriteCommandLog(values.commandstring_file,
                        ComposeArguments(values, Passwords::kMasked), files_);
    if (error) {
      platform::ShowError(messages_, error->text);
      return;
    }
  }
  LaunchWget(parameter_text, values.run_wget_minimize);
}

void DownloadActions::LaunchWget(std::string_view parameter_text,
                                 bool minimized) {
  const std::filesystem::path hand_over_file = hand_over_.NewFile();
  const WgetLaunch launch = WgetLaunchRequest(
      parameter_text, minimized, find_,
      find_companion_(platform::kWgetLauncherName), hand_over_file);
  if (const auto* refused = std::get_if<platform::Error>(&launch)) {
    platform::ShowError(messages_, refused->text);
    return;
  }
  const auto& [request, secrets] = std::get<WgetCommand>(launch);
  if (!secrets.empty()) {
    if (const auto error =
            hand_over_.Write(hand_over_file, secrets.HandOverText())) {
      platform::ShowError(messages_, error->text);
      return;
    }
  }
  if (const auto error = launcher_.Launch(request)) {
    if (!secrets.empty()) hand_over_.Remove(hand_over_file);
    platform::ShowError(messages_, error->text);
  }
}

void DownloadActions::btnInfoClick() {
  const std::filesystem::path log = WgetLogPath(options_.Snapshot());
  std::error_code error;
  if (!std::filesystem::is_regular_file(log, error)) {
    messages_.Show(kNoLogFileMessage, platform::MessageIcon::kNone);
    return;
  }
  // Absolute, so that a name beginning with "-" never reads as an option.
  const auto opened = launcher_.Launch(
      platform::OpenWithDesktop(std::filesystem::absolute(log).string()));
  if (opened) platform::ShowError(messages_, opened->text);
}

}  // namespace korvel::core
