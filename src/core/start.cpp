// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/start.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/compose.h"
#include "core/quoting.h"
#include "platform/wget_passwords.h"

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

// A password argument as the composer writes it, and the variable that
// carries its value to korvel-wget instead.
struct PasswordArgument {
  std::string_view option;
  std::string_view variable;
};
constexpr PasswordArgument kPasswordArguments[] = {
    {"--http-passwd=", platform::kHttpPasswordVariable},
    {"--proxy-passwd=", platform::kProxyPasswordVariable},
};

// Removes the password arguments; their values as "NAME=value" entries.
std::vector<std::string> TakePasswords(std::vector<std::string>& arguments) {
  std::vector<std::string> passwords;
  std::erase_if(arguments, [&](const std::string& argument) {
    for (const auto& [option, variable] : kPasswordArguments) {
      if (argument.starts_with(option)) {
        passwords.push_back(std::string(variable) + "=" +
                            argument.substr(option.size()));
        return true;
      }
    }
    return false;
  });
  return passwords;
}

bool AllUsable(const std::vector<std::string>& passwords) {
  return std::ranges::all_of(passwords, [](std::string_view entry) {
    return platform::IsStartupFileValue(entry.substr(entry.find('=') + 1));
  });
}

// What Start looks at before it may go ahead.
struct StartFacts {
  const OptionValues& values;
  std::string_view parameter_text;
  const std::optional<std::filesystem::path>& wget;
  const std::optional<std::filesystem::path>& wget_launcher;
  const std::vector<std::string>& passwords;  // "NAME=value"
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
    {[](const StartFacts& f) { return !AllUsable(f.passwords); },
     kPasswordUnusableMessage},
    // Without korvel-wget a password could only go on wget's command line.
    {[](const StartFacts& f) {
       return !f.passwords.empty() && !f.wget_launcher;
     },
     kWgetLauncherMissingMessage},
};

}  // namespace

WgetLaunch WgetLaunchRequest(
    const OptionValues& values, const platform::ProgramFinder& find,
    const std::optional<std::filesystem::path>& wget_launcher) {
  const std::string parameter_text = ComposeArguments(values);
  const auto wget = find("wget");
  std::vector<std::string> arguments = SplitArguments(parameter_text);
  std::vector<std::string> passwords = TakePasswords(arguments);
  const StartFacts facts{values, parameter_text, wget, wget_launcher,
                         passwords};
  for (const Refusal& refusal : kRefusals) {
    if (refusal.applies(facts)) {
      return platform::Error{0, std::string(refusal.message)};
    }
  }
  // A terminal looks a bare "wget" up itself.
  LaunchRequest command{
      "wget", std::move(arguments), "",
      values.run_wget_minimize ? ShowMode::kMinimized : ShowMode::kNormal,
      std::move(passwords)};
  if (wget_launcher) {
    command.program = wget_launcher->string();
    command.arguments.insert(command.arguments.begin(),
                             std::filesystem::absolute(*wget).string());
  }
  if (auto in_terminal = platform::InTerminalWindow(command, find)) {
    return *std::move(in_terminal);
  }
  command.program = (wget_launcher ? *wget_launcher : *wget).string();
  return command;
}

DownloadActions::DownloadActions(OptionSet& options, HistoryList& url_history,
                                 HistoryList& folder_history,
                                 platform::ProcessLauncher& launcher,
                                 platform::MessageBoxes& messages,
                                 platform::Files files,
                                 platform::ProgramFinder find,
                                 platform::ProgramFinder find_companion)
    : options_(options),
      url_history_(url_history),
      folder_history_(folder_history),
      launcher_(launcher),
      messages_(messages),
      files_(std::move(files)),
      find_(std::move(find)),
      find_companion_(std::move(find_companion)) {}

void DownloadActions::btn_StartClick() {
  const OptionValues values = options_.Snapshot();
  const WgetLaunch launch = WgetLaunchRequest(
      values, find_, find_companion_(platform::kWgetLauncherName));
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
  if (const auto error = launcher_.Launch(std::get<LaunchRequest>(launch))) {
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
