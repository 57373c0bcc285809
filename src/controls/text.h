// SPDX-License-Identifier: GPL-3.0-or-later
// Edit boxes, password boxes and editable drop-down boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/control.h"

namespace korvel::controls {

// What a text becomes as it enters a field, whether typed, pasted or set
// from code: the field shows, holds and hands on only that.
using TextRule = std::function<std::string(std::string_view text)>;

// One line of text. A password box is an edit whose view masks the
// characters on screen; the model holds the text itself.
class Edit : public Control {
 public:
  Edit(Form* form, Control* parent, std::string name, Kind kind = Kind::kEdit)
      : Control(form, parent, std::move(name), kind) {}

  const std::string& text() const { return text_; }
  // Replaces the text with what the rule makes of it; no handler runs.
  void SetText(std::string text);

  // From now on every text passes through the rule, the present one
  // included (and a drop-down box's items).
  virtual void SetTextRule(TextRule rule);

  // The field takes the keyboard focus, as each renderer tells it, and
  // runs the handler.
  void SetOnEnter(Handler handler) { on_enter_ = std::move(handler); }
  void Enter() {
    if (on_enter_) on_enter_();
  }

 protected:
  std::string Ruled(std::string text) const {
    return rule_ ? rule_(text) : text;
  }

 private:
  std::string text_;
  TextRule rule_;
  Handler on_enter_;
};

// A text line plus a drop-down list; picking an item copies it into the line.
class ComboBox : public Edit {
 public:
  ComboBox(Form* form, Control* parent, std::string name)
      : Edit(form, parent, std::move(name), Kind::kComboBox) {}

  const std::vector<std::string>& items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  // Changes the items in place and tells the observers once; each item then
  // passes through the text rule.
  template <class Change>
  void ChangeItems(Change&& change) {
    change(items_);
    for (std::string& item : items_) item = Ruled(std::move(item));
    Notify(Property::kItems);
  }

  void SetTextRule(TextRule rule) override;

  // The user picks the item at the index from the list.
  void PickItem(std::size_t index);

 private:
  std::vector<std::string> items_;
};

}  // namespace korvel::controls
