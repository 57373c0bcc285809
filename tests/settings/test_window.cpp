// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_window.h"

#include "test_support.h"

#include "controls/choice.h"
#include "controls/spin_edit.h"
#include "controls/text.h"

namespace korvel::settings {

namespace {

// Turns the state of a form into strings keyed by control name, so that tests can compare it
// before and after an action. StateOf takes such a picture, using Describe for each control and
// adding an entry for the window itself; Differences then sets two pictures side by side. Only
// what is written into the strings can show up as a difference.
std::string Describe(const controls::Control& control) {
  std::string text = control.enabled() ? "enabled" : "disabled";
  text += " colour=" + std::to_string(static_cast<int>(control.colour()));
  // A control of none of these four kinds is described by its enabled state and colour alone.
  if (auto* box = dynamic_cast<const controls::CheckBox*>(&control)) {
    text += box->checked() ? " checked" : " unchecked";
  } else if (auto* radio =
                 dynamic_cast<const controls::RadioButton*>(&control)) {
    text += radio->checked() ? " checked" : " unchecked";
  } else if (auto* spin = dynamic_cast<const controls::SpinEdit*>(&control)) {
    text += " text=" + spin->text();
  } else if (auto* edit = dynamic_cast<const controls::Edit*>(&control)) {
    text += " text=" + edit->text();
  }
  return text;
}

}  // namespace

WindowState StateOf(const controls::Form& form) {
  WindowState state;
  for (const auto& control : form.controls()) {
    // Names must be unique within the form, as a later control would overwrite an earlier one.
    state[control->name()] = Describe(*control);
  }
  // Reads like "hints top=10 left=20". The std::string is needed because two character pointers
  // cannot be added.
  state["(window)"] = std::string(form.show_hint() ? "hints" : "no hints") +
                      " top=" + std::to_string(form.top()) +
                      " left=" + std::to_string(form.left());
  return state;
}

std::map<std::string, std::pair<std::string, std::string>> Differences(
    const WindowState& before, const WindowState& after) {
  std::map<std::string, std::pair<std::string, std::string>> differences;
  for (const auto& [name, described] : after) {
    const auto old = before.find(name);
    // A name absent from the earlier state is reported with (none) as its old value.
    const std::string was = old == before.end() ? "(none)" : old->second;
    if (was != described) differences[name] = {was, described};
  }
  return differences;
}

// Returns what SystemTextCopy makes of the fixture, not the path of the stored file.
// KORVEL_TEST_DATA has to be defined by the build.
std::filesystem::path Fixture(const std::string& name) {
  return testing::SystemTextCopy(std::filesystem::path(KORVEL_TEST_DATA) /
                                 "settings" / "fixtures" / name);
}

}  // namespace korvel::settings
