// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/control.h"

#include <algorithm>

#include "controls/form.h"

namespace korvel::controls {

// Keeps the state controls share: a setter stores its value, then reports the property to the
// form's observers. Most setters drop equal values first, so repeated calls cause no
// notifications.
Control::Control(Form* form, Control* parent, std::string name, Kind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {
  if (parent) SetParent(*parent);
}

void Control::SetParent(Control& parent) {
  if (parent_ == &parent) return;
  // Leaves the old parent's list first, so a control is listed under one parent; it joins the new
  // list at the end.
  if (parent_) std::erase(parent_->children_, this);
  parent_ = &parent;
  parent_->children_.push_back(this);
}

void Control::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Notify(Property::kCaption);
}

void Control::SetPlace(Place place) {
  if (place_ == place) return;
  place_ = place;
  Notify(Property::kPlace);
}

const Font& Control::font() const {
  static const Font kDefault;
  // The nearest font set on the way up the parents wins, and the default serves when none has one.
  if (font_) return *font_;
  return parent_ ? parent_->font() : kDefault;
}

void Control::SetFont(Font font) {
  font_ = std::move(font);
  // Sent for this control only, even though children without their own font now resolve to the new
  // one.
  Notify(Property::kFont);
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Notify(Property::kEnabled);
}

void Control::SetColour(Colour colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  Notify(Property::kColour);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Notify(Property::kVisible);
}

void Control::SetHint(std::string hint) {
  if (hint_ == hint) return;
  hint_ = std::move(hint);
  Notify(Property::kHint);
}

void Control::SetOwnHintSwitch(bool on) {
  own_hint_switch_ = on;
  Notify(Property::kHintSwitch);
}

bool Control::HintShown() const {
  if (hint_.empty()) return false;
  // The control's own switch wins even when false: set to false, it hides the hint although the
  // form shows hints.
  return own_hint_switch_ ? *own_hint_switch_ : form_->show_hint();
}

void Control::Notify(Property property) {
  form_->NotifyObservers(*this, property);
}

void Control::RunClickHandler() {
  // While the form applies its design, state changes still notify observers but run no click
  // handlers.
  if (on_click_ && !form_->applying_design()) on_click_();
}

void Button::Click() {
  if (!enabled()) return;
  RunClickHandler();
  // Comes after the handler, so its work is done before the form is told to end.
  if (modal_result_ != ModalResult::kNone) form().EndModal(modal_result_);
}

}  // namespace korvel::controls
