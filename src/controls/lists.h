// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser's two lists: the folders on the way to the current one
// with the folders inside it, and the drives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::controls {

// One line of a folder list.
struct FolderItem {
  std::string caption;  // the folder's name; the root's is its full path
  std::string path;     // full path
  int level = 0;        // indentation
  bool open = false;    // on the way to the current folder, or it
  friend bool operator==(const FolderItem&, const FolderItem&) = default;
};

class FolderList : public Control {
 public:
  FolderList(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kDirectoryList) {}

  const std::vector<FolderItem>& items() const { return items_; }
  // The current folder's line is selected when the items are set.
  void SetItems(std::vector<FolderItem> items, std::size_t current);
  std::size_t current() const { return current_; }

  // The highlighted line: a single click moves it, nothing else happens.
  std::size_t highlighted() const { return highlighted_; }
  void Highlight(std::size_t index);

  // A double click on a line runs this handler with the line's index.
  void SetOnOpen(std::function<void(std::size_t)> handler) {
    on_open_ = std::move(handler);
  }
  void Open(std::size_t index);

 private:
  std::vector<FolderItem> items_;
  std::size_t current_ = 0;
  std::size_t highlighted_ = 0;
  std::function<void(std::size_t)> on_open_;
};

// A drop-down list that only offers its items.
class DriveList : public Control {
 public:
  DriveList(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kDriveList) {}

  const std::vector<std::string>& items() const { return items_; }
  void SetItems(std::vector<std::string> items);

  std::optional<std::size_t> selected() const { return selected_; }
  // Selects an item from code: no handler runs.
  void SetSelected(std::optional<std::size_t> index);
  // The user chooses an item: it is selected and the handler runs.
  void Choose(std::size_t index);
  void SetOnChange(Handler handler) { on_change_ = std::move(handler); }

 private:
  std::vector<std::string> items_;
  std::optional<std::size_t> selected_;
  Handler on_change_;
};

}  // namespace korvel::controls
