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

// What Start looks at before it may go ahead.
struct StartFacts {
  const OptionValues& values;
  std::string_view parameter_text;
  const std::optional<std::filesystem::path>& wget;
  const std::optional<std::filesystem::path>& wget_launcher;
  const platform::WgetSecrets& secrets;
};

struct Refusal {
  bool (*applies)(const StartFacts&);
  std::string_view message;
};

// Every reason for Start to start nothing, in the order they are asked.
constexpr Refusal kRefusals[] = {
    // An empty folder would leave wget a bare "-P"; the marker is the way
    // to say "the current folder".
    {[](const StartFacts& f) { return f.values.download_folder.empty(); },
     kEmptyFolderMessage},
    {[](const StartFacts& f) {
       return CountCharacters(f.parameter_text) > kParameterTextLimit;
     },
     kCommandTooLongMessage},
    // The URL is wget's only argument without option letters of its own:
    // one pasted or passed in as "-o..." or "-e..." would change what wget
    // does.
    {[](const StartFacts& f) { return f.values.url.starts_with('-'); },
     kUrlLooksLikeOptionMessage},
    {[](const StartFacts& f) { return !f.wget; }, kWgetMissingMessage},
    {[](const StartFacts& f) { return !f.secrets.usable(); },
     kPasswordUnusableMessage},
    // Without korvel-wget a password could only go on wget's command line.
    {[](const StartFacts& f) { return !f.secrets.empty() && !f.wget_launcher; },
     kWgetLauncherMissingMessage},
};

}  // namespace

WgetLaunch WgetLaunchRequest(
    const OptionValues& values, const platform::ProgramFinder& find,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::filesystem::path& hand_over_file) {
  const std::string parameter_text = ComposeArguments(values);
  const auto wget = find("wget");
  std::vector<std::string> arguments = SplitArguments(parameter_text);
  platform::WgetSecrets secrets = TakeSecrets(arguments);
  const StartFacts facts{values, parameter_text, wget, wget_launcher, secrets};
  for (const Refusal& refusal : kRefusals) {
    if (refusal.applies(facts)) {
      return platform::Error{0, std::string(refusal.message)};
    }
  }
  // A terminal looks a bare "wget" up itself.
  LaunchRequest command{
      "wget", std::move(arguments), "",
      values.run_wget_minimize ? ShowMode::kMinimized : ShowMode::kNormal};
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

void DownloadActions::Start() {
  const OptionValues values = options_.Snapshot();
  const std::filesystem::path hand_over_file = hand_over_.NewFile();
  const WgetLaunch launch = WgetLaunchRequest(
      values, find_, find_companion_(platform::kWgetLauncherName),
      hand_over_file);
  if (const auto* refused = std::get_if<platform::Error>(&launch)) {
    platform::ShowError(messages_, refused->text);
    return;
  }
  url_history_.Remember();
  folder_history_.Remember();
  if (values.save_command) {
    const auto error =
        WriteCommandLog(values.commandstring_file,
                        ComposeArguments(values, Passwords::kMasked), files_);
    if (error) {
      platform::ShowError(messages_, error->text);
      return;
    }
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

void DownloadActions::ViewLog() {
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
