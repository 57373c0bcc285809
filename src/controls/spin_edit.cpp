// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/spin_edit.h"

#include <algorithm>
#include <string>

#include "controls/number.h"

namespace korvel::controls {

SpinEdit::SpinEdit(Form* form, Control* parent, std::string name,
                   std::int32_t min, std::int32_t max)
    : Control(form, parent, std::move(name), Kind::kSpinEdit),
      min_(min),
      max_(max),
      text_(std::to_string(min)) {}

void SpinEdit::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  Notify(Property::kText);
}

std::int32_t SpinEdit::Value() const {
  return ParseInteger(text_).value_or(min_);
}

void SpinEdit::SetValue(std::int64_t value) {
  SetText(std::to_string(Clamp(value)));
}

void SpinEdit::Exit() {
  const std::int32_t value = Value();
  if (Clamp(value) != value) SetValue(value);
}

std::int32_t SpinEdit::Clamp(std::int64_t value) const {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, min_, max_));
}

bool SpinEdit::AcceptsCharacter(char32_t c, char32_t decimal_separator) {
  if (c == U'\r' || c == U'\n') return false;
  return c == U'+' || c == U'-' || (c >= U'0' && c <= U'9') ||
         c == decimal_separator || c < U' ' || c == 0x7f;
}

}  // namespace korvel::controls
