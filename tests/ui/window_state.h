// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and comparing the main window's switches in tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"

namespace korvel::ui::testing {

using controls::Colour;

// The expected state of one control; an empty member is not compared.
struct Expected {
  // Serves both as the key for Form::Find and as the trace label, so a failure message says which
  // control differed.
  std::string name;
  // An empty optional and `off` differ: the first skips the comparison, the second demands an
  // unchecked control.
  std::optional<bool> checked;
  std::optional<bool> enabled;
  std::optional<Colour> colour;
};

// Tries the two checkable kinds in turn. A control of neither kind gives nullopt rather than
// false, so it can't be mistaken for an unchecked box.
inline std::optional<bool> CheckedState(const controls::Control& control) {
  if (auto* box = dynamic_cast<const controls::CheckBox*>(&control)) {
    return box->checked();
  }
  if (auto* radio = dynamic_cast<const controls::RadioButton*>(&control)) {
    return radio->checked();
  }
  return std::nullopt;
}

inline void ExpectState(const controls::Form& window,
                        const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const controls::Control* control = window.Find(e.name);
    // A fatal assertion returns from this helper only: the rows after the missing name are not
    // compared, while the calling test runs on.
    ASSERT_NE(control, nullptr);
    if (e.checked) {
      // Both sides are optionals, so a row that expects `off` of a label fails, since nullopt is
      // not equal to false.
      EXPECT_EQ(CheckedState(*control), e.checked);
    }
    if (e.enabled) {
      EXPECT_EQ(control->enabled(), *e.enabled);
    }
    if (e.colour) {
      EXPECT_EQ(control->colour(), *e.colour);
    }
  }
}

constexpr bool on = true;
constexpr bool off = false;
constexpr Colour kLive = Colour::clWindow;
// In the table below this colour goes with `off` in the enabled place, and kLive goes with `on`.
constexpr Colour kGrey = Colour::clActiveBorder;
constexpr Colour kFace = Colour::clBtnFace;

// The switches of the window as designed: what it shows before any rule
// has run, and what the factory reset returns to.
inline std::vector<Expected> DesignSwitches() {
  // Each row gives name, checked, enabled and colour in that order, with {} for a member not to
  // compare. {"SpinEdit1", {}, off, kGrey} thus asks for a disabled control coloured
  // clActiveBorder and says nothing of a check mark.
  return {
      {"RadioButton1", on, on, {}},  {"RadioButton2", off, on, {}},
      {"CheckBox2", off, on, {}},    {"CheckBox1", on, off, {}},
      {"Label3", {}, off, {}},       {"SpinEdit1", {}, off, kGrey},
      {"CheckBox5", on, on, {}},     {"Label4", {}, on, {}},
      {"ComboBox1", {}, on, kLive},  {"CheckBox13", off, on, {}},
      {"Edit3", {}, off, kGrey},     {"MaskEdit2", {}, off, kGrey},
      {"CheckBox18", off, on, {}},   {"CheckBox19", off, on, {}},
      {"CheckBox10", off, on, {}},   {"Edit2", {}, off, kGrey},
      {"MaskEdit1", {}, off, kGrey}, {"CheckBox3", off, on, {}},
      {"SpinEdit2", {}, off, kGrey}, {"CheckBox4", off, on, {}},
      {"SpinEdit3", {}, off, kGrey}, {"CheckBox6", off, on, {}},
      {"SpinEdit4", {}, off, kGrey}, {"CheckBox11", off, off, {}},
      {"Edit5", {}, off, kGrey},     {"CheckBox15", off, off, {}},
      {"Edit6", {}, off, kGrey},     {"CheckBox17", off, on, {}},
      {"ComboBox2", {}, off, kGrey}, {"Button2", {}, on, {}},
      {"CheckBox8", off, on, {}},    {"CheckBox7", on, on, {}},
      {"CheckBox9", off, on, {}},    {"CheckBox12", off, on, {}},
      {"CheckBox16", off, on, {}},   {"CheckBox14", off, on, {}},
      {"Edit4", {}, off, kGrey},     {"CheckBox25", off, on, {}},
      {"Label5", {}, on, {}},        {"Edit1", {}, off, kGrey},
      {"CheckBox20", on, on, {}},    {"CheckBox22", on, on, {}},
      {"CheckBox23", on, on, {}},    {"CheckBox26", on, on, {}},
      {"CheckBox24", off, on, {}},   {"RadioButton3", off, off, {}},
      {"RadioButton4", on, off, {}}, {"CheckBox21", on, on, {}},
      {"SpinEdit5", {}, on, kLive},  {"UrlEdit", {}, on, kLive},
  };
}

}  // namespace korvel::ui::testing
