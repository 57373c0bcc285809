// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/start.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/compose.h"
#include "platform/path_text.h"
#include "platform/quoting.h"

namespace korvel::core {

std::string CommandLogProgram(const platform::DownloaderFound& downloader) {
  if (downloader.kind == platform::Downloader::kWget) {
    return std::string(kCommandLogProgram);
  }
  return downloader.name + ' ';
}

// Writes the text as given, so masking the passwords is the caller's part. The file is rewritten
// each time and holds only the latest command.
platform::Status WriteCommandLog(const std::string& file_name,
                                 std::string_view masked_parameter_text,
                                 const platform::Files& files,
                                 const platform::DownloaderFound& downloader) {
  std::string line = CommandLogProgram(downloader);
  (line += masked_parameter_text) += "\r\n";
  return files.Rewrite(platform::PathOf(file_name), line);
}

namespace {

StartRefusal RefusalOf(platform::WgetRefusal refusal) {
  switch (refusal) {
    case platform::WgetRefusal::kNoWget:
      return StartRefusal::kNoWget;
    case platform::WgetRefusal::kUnusablePassword:
      return StartRefusal::kUnusablePassword;
    case platform::WgetRefusal::kNoWgetLauncher:
      break;
  }
  return StartRefusal::kNoWgetLauncher;
}

}  // namespace

DownloadActions::DownloadActions(OptionSet& options, HistoryList& url_history,
                                 HistoryList& folder_history,
                                 platform::WgetStarter& wget,
                                 platform::ProcessLauncher& desktop,
                                 platform::Files files)
    : options_(options),
      url_history_(url_history),
      folder_history_(folder_history),
      wget_(wget),
      desktop_(desktop),
      files_(std::move(files)) {}

// The order decides which reason the user sees: an empty folder together with a URL "-o x" gives
// kEmptyFolder. The length is counted in characters, and a text of exactly the limit passes.
std::optional<StartRefusal> ArgumentRefusal(
    const OptionValues& values, const platform::WgetArguments& arguments,
    platform::Downloader downloader) {
  if (values.download_folder.empty()) return StartRefusal::kEmptyFolder;
  if (platform::CountCharacters(platform::ParameterText(arguments)) >
      kParameterTextLimit) {
    return StartRefusal::kCommandTooLong;
  }
  if (values.url.starts_with('-')) return StartRefusal::kUrlLooksLikeOption;
  if (LacksScheme(downloader, values.url)) return StartRefusal::kNoFtp;
  return std::nullopt;
}

std::optional<StartRefusal> DownloadActions::RefusalFor(
    const OptionValues& values, const platform::WgetArguments& arguments,
    const platform::DownloaderFound& downloader) const {
  if (const auto refusal =
          ArgumentRefusal(values, arguments, downloader.kind)) {
    return refusal;
  }
  if (const auto refusal = wget_.Refusal(downloader, arguments)) {
    return RefusalOf(*refusal);
  }
  return std::nullopt;
}

std::optional<StartProblem> DownloadActions::Start(
    const platform::DownloaderFound& downloader) {
  const OptionValues values = options_.Snapshot();
  const platform::WgetArguments arguments =
      ComposeArguments(values, downloader.kind);
  if (const auto refusal = RefusalFor(values, arguments, downloader)) {
    return *refusal;
  }
  url_history_.Remember();
  folder_history_.Remember();
  if (values.save_command) {
    if (platform::Status error = WriteCommandLog(
            values.commandstring_file,
            platform::ParameterText(arguments, platform::Passwords::kMasked),
            files_, downloader)) {
      return *std::move(error);
    }
  }
  if (platform::Status error =
          wget_.Start(downloader, arguments,
                      values.run_wget_minimize ? platform::ShowMode::kMinimized
                                               : platform::ShowMode::kNormal)) {
    return *std::move(error);
  }
  return std::nullopt;
}

std::optional<ViewLogProblem> DownloadActions::ViewLog() {
  const std::filesystem::path log =
      platform::PathOf(WgetLogPath(options_.Snapshot()));
  std::error_code error;
  // With the error code this overload returns false instead of throwing, so a missing file, a
  // folder or a path that can't be examined all end as NoLogFile.
  if (!std::filesystem::is_regular_file(log, error)) return NoLogFile{};
  // Absolute, so that a name beginning with "-" never reads as an option.
  if (platform::Status opened = desktop_.Launch(
          platform::OpenWithDesktop(std::filesystem::absolute(log).string()))) {
    return *std::move(opened);
  }
  return std::nullopt;
}

}  // namespace korvel::core
