// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/lists.h"

#include "controls/form.h"

namespace korvel::controls {

// Holds the lines and selection of the two lists and reports changes as kItems or kSelection.
// Highlight, Open and Choose ignore an index past the end. Handlers run only from Open and Choose,
// and not while the form applies its design.
void FolderList::SetItems(std::vector<FolderItem> items, std::size_t current) {
  items_ = std::move(items);
  current_ = highlighted_ = current;
  Notify(Property::kItems);
}

void FolderList::Highlight(std::size_t index) {
  if (index >= items_.size() || index == highlighted_) return;
  highlighted_ = index;
  Notify(Property::kSelection);
}

void FolderList::Open(std::size_t index) {
  if (index < items_.size() && on_open_ && !form().applying_design()) {
    on_open_(index);
  }
}

void DriveList::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  selected_.reset();
  Notify(Property::kItems);
}

void DriveList::SetSelected(std::optional<std::size_t> index) {
  // An index past the end clears the selection: with 3 items, 3 becomes none.
  if (index && *index >= items_.size()) index.reset();
  if (selected_ == index) return;
  selected_ = index;
  Notify(Property::kSelection);
}

void DriveList::Choose(std::size_t index) {
  if (index >= items_.size()) return;
  SetSelected(index);
  // Runs even when the item was already selected, although SetSelected then reports nothing.
  if (on_change_ && !form().applying_design()) on_change_();
}

}  // namespace korvel::controls
