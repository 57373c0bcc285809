// SPDX-License-Identifier: GPL-3.0-or-later
// The option set, the two histories and the Start and View log actions, as
// the main window puts them together, with recording message boxes.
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
      : actions(options, urls, folders, launcher, messages, std::move(files),
                std::move(find), std::move(find_companion)) {}

  controls::Form window{"Korvel"};
  OptionSet options{window};
  HistoryList urls{
      options.url, UrlHistoryLimit::kFallback, {}, &WithoutUrlPassword};
  HistoryList folders{options.download_folder, kFolderHistoryLimit};
  testing::RecordingMessageBoxes messages;
  DownloadActions actions;
};

}  // namespace korvel::core
