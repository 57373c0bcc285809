// SPDX-License-Identifier: GPL-3.0-or-later
// An integer field with a range whose text is what the user typed.
#pragma once

#include <cstdint>
#include <string>

#include "controls/control.h"

namespace korvel::controls {

class SpinEdit : public Control {
 public:
  SpinEdit(Form* form, Control* parent, std::string name, std::int32_t min,
           std::int32_t max);

  std::int32_t min() const { return min_; }
  std::int32_t max() const { return max_; }

  // The text as typed, possibly out of range, empty or no number at all.
  const std::string& text() const { return text_; }
  // Typing: the text is kept as it is until the field is left.
  void SetText(std::string text);

  // The text read as a whole number, unclamped; the minimum when it is none.
  std::int32_t Value() const;
  // Setting from code clamps into the range.
  void SetValue(std::int64_t value);
  // The arrows and the Up and Down keys.
  void Step(int delta) { SetValue(std::int64_t{Value()} + delta); }
  // Leaving the field brings a number outside the range to the nearer bound;
  // a text that is no number stays as it is.
  void Exit();

  // Whether a typed character is accepted: "+", "-", digits, the decimal
  // separator and control characters other than Enter.
  static bool AcceptsCharacter(char32_t c, char32_t decimal_separator);

 private:
  std::int32_t Clamp(std::int64_t value) const;

  std::int32_t min_;
  std::int32_t max_;
  std::string text_;
};

}  // namespace korvel::controls
