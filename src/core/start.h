// SPDX-License-Identifier: GPL-3.0-or-later
// The two actions that deal with wget: Start, which records the histories,
// writes the command log when asked and starts wget, and View log, which
// opens wget's own log file. They tell what kept them from their end as
// values, which the shell words for the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/history.h"
#include "core/option_set.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/wget_starter.h"

namespace korvel::core {

// Why Start starts nothing, in the order the reasons are asked: each before
// anything is written or remembered.
enum class StartRefusal {
  // An empty folder would leave wget a bare "-P"; the marker is the way to
  // say "the current folder".
  kEmptyFolder,
  kCommandTooLong,  // a parameter text over kParameterTextLimit characters
  // The URL is wget's only argument without option letters of its own: one
  // pasted or passed in as "-o..." or "-e..." would change what wget does.
  kUrlLooksLikeOption,
  // An ftp:// or ftps:// URL for a downloader without FTP (Wget2).
  kNoFtp,
  kNoWget,
  kUnusablePassword,
  kNoWgetLauncher,
};

// Start's own refusals, of what the values and the arguments themselves
// are, before the starter is asked about the system: the first of
// kEmptyFolder, kCommandTooLong, kUrlLooksLikeOption and kNoFtp that
// applies for the downloader. «Копировать команду» refuses the same.
std::optional<StartRefusal> ArgumentRefusal(
    const OptionValues& values, const platform::WgetArguments& arguments,
    platform::Downloader downloader);

// What kept Start from starting wget: a refusal, or the error that ended it.
using StartProblem = std::variant<StartRefusal, platform::Error>;

// View log found no log file at the path.
struct NoLogFile {
  friend bool operator==(const NoLogFile&, const NoLogFile&) = default;
};

// What kept View log from opening the log: there is none, or the error.
using ViewLogProblem = std::variant<NoLogFile, platform::Error>;

// How the command log's line begins for GNU Wget 1.x: the log names the
// program "wget.exe", as it always has, whatever the system calls it.
inline constexpr std::string_view kCommandLogProgram = "wget.exe ";

// How the command log's line begins for the downloader: kCommandLogProgram
// for GNU Wget 1.x, the name Wget2 was started by and a blank for Wget2.
std::string CommandLogProgram(const platform::DownloaderFound& downloader);

// Creates or empties the file (a relative name is taken in the current
// folder) and writes the one line: the downloader's CommandLogProgram, the
// masked parameter text and CR LF.
platform::Status WriteCommandLog(
    const std::string& file_name, std::string_view masked_parameter_text,
    const platform::Files& files = {},
    const platform::DownloaderFound& downloader = {});

class DownloadActions {
 public:
  // `wget` starts the downloader; `desktop` opens the log with the
  // desktop's viewer.
  DownloadActions(OptionSet& options, HistoryList& url_history,
                  HistoryList& folder_history, platform::WgetStarter& wget,
                  platform::ProcessLauncher& desktop,
                  platform::Files files = {});

  // "Старт" (btn_StartClick): when nothing refuses it, records the URL, then
  // the folder, writes the command log when `save_command` is on and starts
  // the downloader found for this Start (WgetStarter::Downloader), with the
  // arguments composed for it. A refusal records and writes nothing; a
  // command log that cannot be written starts nothing, the histories
  // keeping their update. Returns what kept wget from starting; nothing
  // when it started.
  std::optional<StartProblem> Start(
      const platform::DownloaderFound& downloader);

  // "Смотреть лог" (btnInfoClick): opens the file at WgetLogPath when it is
  // a file, else returns that there is none.
  std::optional<ViewLogProblem> ViewLog();

 private:
  std::optional<StartRefusal> RefusalFor(
      const OptionValues& values, const platform::WgetArguments& arguments,
      const platform::DownloaderFound& downloader) const;

  OptionSet& options_;
  HistoryList& url_history_;
  HistoryList& folder_history_;
  platform::WgetStarter& wget_;
  platform::ProcessLauncher& desktop_;
  platform::Files files_;
};

}  // namespace korvel::core
