// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services.h"

#include <filesystem>
#include <vector>

#include "platform/paths.h"

namespace korvel::app {
namespace {

// Beside the executable for portable use, then the installed copies, found
// from the executable's folder so that an installed tree may move.
std::vector<std::filesystem::path> HelpFolders() {
  const std::filesystem::path executable = platform::ExecutableFolder();
  if (executable.empty()) return {};
  return {executable,
          (executable / KORVEL_DATA_FROM_BINARY).lexically_normal()};
}

}  // namespace

SystemServices::SystemServices()
    : launcher_(platform::SystemLauncher()),
      wget_(platform::SystemWgetStarter(*launcher_)),
      sealer_(platform::UserSealer(platform::ProcessEnvironment())),
      folders_(platform::SystemFolders()),
      code_page_(platform::SystemCodePage()) {
  wget_->ClearLeftovers();
}

SystemServices::~SystemServices() { wget_->ClearLeftovers(); }

ui::ShellServices SystemServices::ForShell(platform::MessageBoxes& messages,
                                           platform::Clipboard& clipboard,
                                           platform::FilePicker& file_picker) {
  return ui::ShellServices{
      messages, *launcher_,    clipboard,  file_picker,
      *wget_,   *sealer_,      *folders_,  platform::LocateProgramFiles(),
      {},       HelpFolders(), *code_page_};
}

}  // namespace korvel::app
