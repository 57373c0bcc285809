// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_files.h"

#include <vector>

#include "app/services.h"
#include "core/history.h"
#include "core/option_set.h"
#include "ui/shell.h"

namespace korvel::bench {

// Fills both history lists of a real shell with generated entries, ticks the two save options and
// lets FormCloseQuery do the saving, so the files are written by the program's own code. The
// histories are filled up to the limits the core declares. A false result is thrown as an error,
// as is a message box.
void WriteStoredFiles(std::string_view folder_prefix) {
  NoDesktop desktop;
  app::SystemServices system;
  ui::Shell shell(system.ForShell(desktop, desktop, desktop));
  core::OptionSet& options = shell.main_window().options();
  options.save_options.SetChecked(true);
  options.save_links.SetChecked(true);
  std::vector<std::string> urls;
  for (int i = 0; i < core::UrlHistoryLimit::kFallback; ++i) {
    urls.push_back("https://downloads.example.org/pub/releases/package-" +
                   std::to_string(i) + ".tar.gz");
  }
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < core::kFolderHistoryLimit; ++i) {
    folders.push_back(std::string(folder_prefix) + std::to_string(i));
  }
  options.url.SetItems(std::move(urls));
  options.download_folder.SetItems(std::move(folders));
  if (!shell.FormCloseQuery()) throw std::runtime_error("files not saved");
}

}  // namespace korvel::bench
