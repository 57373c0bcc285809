// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/text.h"

namespace korvel::controls {

void Edit::SetText(std::string text) {
  text = Ruled(std::move(text));
  if (text_ == text) return;
  text_ = std::move(text);
  Notify(Property::kText);
}

void Edit::SetTextRule(TextRule rule) {
  rule_ = std::move(rule);
  SetText(text_);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  ChangeItems([&](std::vector<std::string>& mine) { mine = std::move(items); });
}

void ComboBox::SetTextRule(TextRule rule) {
  Edit::SetTextRule(std::move(rule));
  ChangeItems([](std::vector<std::string>&) {});
}

void ComboBox::PickItem(std::size_t index) {
  if (index < items_.size()) SetText(items_[index]);
}

}  // namespace korvel::controls
