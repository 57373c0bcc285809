// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser `DirSelect`: a folder list and a drive list that work
// on the process's current folder, and "Принять" and "Отмена".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/form.h"
#include "controls/lists.h"
#include "platform/error.h"
#include "platform/folders.h"

namespace korvel::ui {

class FolderChooser {
 public:
  using ErrorReporter = std::function<void(const platform::Error&)>;

  // Remembers the current folder as it is now: the chooser shows it the
  // first time. The folders are read only when the chooser is shown.
  FolderChooser(platform::Folders& folders, ErrorReporter report_error);
  FolderChooser(const FolderChooser&) = delete;
  FolderChooser& operator=(const FolderChooser&) = delete;

  controls::Form& form() { return form_; }

  // Shows the chooser modally. Returns its current folder when the user
  // accepts, nothing when they cancel. Every folder opened on the way has
  // become the current folder either way.
  std::optional<std::string> Choose();

  // A double click on a line of the folder list.
  void OpenFolder(std::size_t line);
  // The user picks a drive.
  void ChooseDrive();

  const std::string& current_folder() const { return current_; }

 private:
  void Show(const std::string& folder);
  std::vector<controls::FolderItem> FolderLines(const std::string& folder,
                                                std::size_t& current) const;
  std::string Joined(const std::string& folder, std::string_view name) const;
  std::string DriveOf(const std::string& folder) const;

  platform::Folders& system_folders_;
  ErrorReporter report_error_;
  controls::Form form_;
  controls::FolderList& folders_;
  controls::DriveList& drives_;
  std::string current_;
  bool listed_ = false;
  // The folder last shown on each drive, which choosing the drive returns to.
  std::map<std::string, std::string> drive_folders_;
};

}  // namespace korvel::ui
