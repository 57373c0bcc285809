// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notebook.h"

namespace korvel::controls {

void TabbedNotebook::SetPageIndex(std::size_t index) {
  if (index >= children().size() || index == page_index_) return;
  page_index_ = index;
  Notify(Property::kPage);
}

bool OnShownPage(const Control& control) {
  for (const Control* at = &control; at; at = at->parent()) {
    if (at->kind() != Kind::kPage) continue;
    const auto& notebook = static_cast<const TabbedNotebook&>(*at->parent());
    if (notebook.children()[notebook.page_index()] != at) return false;
  }
  return true;
}

}  // namespace korvel::controls
