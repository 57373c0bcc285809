// SPDX-License-Identifier: GPL-3.0-or-later
// Edit boxes, password boxes and editable drop-down boxes.
#pragma once

#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::controls {

// One line of text. A password box is an edit whose view masks the
// characters on screen; the model holds the text itself.
class Edit : public Control {
 public:
  Edit(Form* form, Control* parent, std::string name, Kind kind = Kind::kEdit)
      : Control(form, parent, std::move(name), kind) {}

  const std::string& text() const { return text_; }
  // Replaces the text; no handler runs.
  void SetText(std::string text);

 private:
  std::string text_;
};

// A text line plus a drop-down list; picking an item copies it into the line.
class ComboBox : public Edit {
 public:
  ComboBox(Form* form, Control* parent, std::string name)
      : Edit(form, parent, std::move(name), Kind::kComboBox) {}

  const std::vector<std::string>& items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  // Changes the items in place and tells the observers once.
  template <class Change>
  void ChangeItems(Change&& change) {
    change(items_);
    Notify(Property::kItems);
  }

  // The user picks the item at the index from the list.
  void PickItem(std::size_t index);

 private:
  std::vector<std::string> items_;
};

}  // namespace korvel::controls
