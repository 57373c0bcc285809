#include "core/start.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/compose.h"
#include "core/quoting.h"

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

std::optional<LaunchRequest> WgetLaunchRequest(
    std::string_view parameter_text, bool minimized,
    const platform::ProgramFinder& find) {
  const auto wget = find("wget");
  if (!wget) return std::nullopt;
  LaunchRequest command{"wget", SplitArguments(parameter_text), "",
                        minimized ? ShowMode::kMinimized : ShowMode::kNormal};
  if (auto in_terminal = platform::InTerminalWindow(command, find)) {
    return in_terminal;
  }
  command.program = wget->string();
  return command;
}

DownloadActions::DownloadActions(OptionSet& options, HistoryList& url_history,
                                 HistoryList& folder_history,
                                 platform::ProcessLauncher& launcher,
                                 platform::MessageBoxes& messages,
                                 platform::Files files,
                                 platform::ProgramFinder find)
    : options_(options),
      url_history_(url_history),
      folder_history_(folder_history),
      launcher_(launcher),
      messages_(messages),
      files_(std::move(files)),
      find_(std::move(find)) {}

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
  const auto request = WgetLaunchRequest(parameter_text, minimized, find_);
  if (!request) {
    platform::ShowError(messages_, kWgetMissingMessage);
    return;
  }
  if (const auto error = launcher_.Launch(*request)) {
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
