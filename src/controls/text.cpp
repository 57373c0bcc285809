// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/text.h"

namespace korvel::controls {

void Edit::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  Notify(Property::kText);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Notify(Property::kItems);
}

void ComboBox::PickItem(std::size_t index) {
  if (index < items_.size()) SetText(items_[index]);
}

}  // namespace korvel::controls
