// SPDX-License-Identifier: GPL-3.0-or-later
// The option set, the two histories and the Start and View log actions, as
// the main window puts them together: wget started by the system's starter
// through a launcher of the test's choice, and what the actions return
// shown in recording message boxes as the shell shows it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "controls/form.h"
#include "core/history.h"
#include "core/option_set.h"
#include "core/start.h"
#include "core/url_login.h"
#include "doubles.h"
#include "platform/posix/wget_starter.h"
#include "ui/messages.h"

namespace korvel::core {

// Finds no program of Korvel's own, korvel-wget included.
inline std::optional<std::filesystem::path> NoCompanion(std::string_view) {
  return std::nullopt;
}

struct StartRig {
  explicit StartRig(platform::ProcessLauncher& launcher,
                    platform::ProgramFinder find = &platform::FindProgram,
                    platform::Files files = {},
                    platform::ProgramFinder find_companion = &NoCompanion)
      : wget(launcher, std::move(find), std::move(find_companion)),
        actions(options, urls, folders, wget, launcher, std::move(files)) {}

  void Start() {
    if (const auto problem = actions.Start(wget.Downloader())) {
      ui::Show(messages, *problem);
    }
  }
  void ViewLog() {
    if (const auto problem = actions.ViewLog()) {
      ui::Show(messages, *problem);
    }
  }

  controls::Form window{"Korvel"};
  OptionSet options{window};
  HistoryList urls{
      options.url, UrlHistoryLimit::kFallback, {}, &WithoutUrlPassword};
  HistoryList folders{options.download_folder, kFolderHistoryLimit};
  testing::RecordingMessageBoxes messages;
  platform::PosixWgetStarter wget;
  DownloadActions actions;
};

}  // namespace korvel::core
