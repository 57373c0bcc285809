// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notebook.h"

namespace korvel::controls {

void TabbedNotebook::SetPageIndex(std::size_t index) {
  if (index >= children().size() || index == page_index_) return;
  page_index_ = index;
  Notify(Property::kPage);
}

}  // namespace korvel::controls
