// The option set, the two histories and the Start and View log actions, as
// the main window puts them together, with recording message boxes.
#pragma once

#include "controls/form.h"
#include "core/history.h"
#include "core/option_set.h"
#include "core/start.h"
#include "doubles.h"

namespace korvel::core {

struct StartRig {
  explicit StartRig(platform::ProcessLauncher& launcher,
                    platform::ProgramFinder find = &platform::FindProgram,
                    platform::Files files = {})
      : actions(options, urls, folders, launcher, messages, std::move(files),
                std::move(find)) {}

  controls::Form window{"Korvel"};
  OptionSet options{window};
  HistoryList urls{options.url, UrlHistoryLimit::kFallback};
  HistoryList folders{options.download_folder, kFolderHistoryLimit};
  testing::RecordingMessageBoxes messages;
  DownloadActions actions;
};

}  // namespace korvel::core
