// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "ui/main_window.h"
#include "window_state.h"

namespace korvel::ui {
namespace {

using testing::DesignSwitches;
using testing::Expected;
using testing::ExpectState;
using testing::kFace;

// Presses Button1 after various changes to the main window and checks what returns to the design
// and what stays. Each ResetCase gets a fresh window: `before` disturbs the form, Button1 resets
// it, and the result is compared with DesignSwitches() as amended by the case's exceptions. The
// separate tests cover the notices sent during a reset, the values it must keep and the rules that
// must work afterwards.
struct ResetCase {
  std::string name;
  std::function<void(controls::Form&)> before;
  std::vector<Expected> exceptions;  // where the end state is not the design
};

// The clicks run in the order given, which counts because one click can change what the next one
// meets.
void Click(controls::Form& form, std::initializer_list<const char*> names) {
  for (const char* name : names) form.Get<controls::Control>(name).Click();
}

class FactoryResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(FactoryResetTest, EndsInTheDesignSwitches) {
  MainWindow window;
  controls::Form& form = window.form();
  form.Show();
  GetParam().before(form);
  form.Get<controls::Control>("Button1").Click();

  std::vector<Expected> expected = DesignSwitches();
  for (const Expected& exception : GetParam().exceptions) {
    for (Expected& e : expected) {
      // An exception replaces the whole entry of the same name. It must name a control in
      // DesignSwitches(), or it has no effect.
      if (e.name == exception.name) e = exception;
    }
  }
  ExpectState(form, expected);
  EXPECT_TRUE(form.show_hint());
  // This text is reset too: the case that sets "/dl" must also end with it.
  EXPECT_EQ(form.Get<controls::ComboBox>("ComboBox1").text(), "[текущая]");
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    From, FactoryResetTest,
    ::testing::Values(
        ResetCase{"design_state", [](controls::Form&) {}, {}},
        ResetCase{"folder_with_only_types",
                  [](controls::Form& f) {
                    // After these clicks Edit5 does not return to its design entry, even though
                    // Button1 is pressed; everything else must.
                    Click(f, {"RadioButton2", "CheckBox11"});
                  },
                  {{"Edit5", {}, false, kFace}}},
        ResetCase{"folder_with_no_types",
                  [](controls::Form& f) {
                    Click(f, {"RadioButton2", "CheckBox15"});
                  },
                  {{"Edit6", {}, false, kFace}}},
        ResetCase{"every_box_toggled",
                  [](controls::Form& f) {
                    // The radio buttons are clicked before and after the boxes, so the reset
                    // starts from a long chain of changes and still has to reach the plain design.
                    Click(f, {"RadioButton2", "CheckBox2",  "CheckBox1",
                              "CheckBox5",    "CheckBox13", "CheckBox10",
                              "CheckBox18",   "CheckBox19", "CheckBox3",
                              "CheckBox4",    "CheckBox6",  "CheckBox17",
                              "CheckBox8",    "CheckBox9",  "CheckBox12",
                              "CheckBox16",   "CheckBox14", "CheckBox25",
                              "CheckBox20",   "CheckBox21", "CheckBox23",
                              "CheckBox26",   "CheckBox24", "RadioButton3"});
                  },
                  {}},
        ResetCase{"both_directory_options_and_a_url_list",
                  [](controls::Form& f) {
                    Click(f, {"CheckBox9", "CheckBox17"});
                    f.Get<controls::ComboBox>("ComboBox2").SetText("/l.txt");
                    f.Get<controls::ComboBox>("ComboBox1").SetText("/dl");
                  },
                  {}},
        ResetCase{
            "both_modes_off_after_reading_settings",
            [](controls::Form& f) {
              // Clicking a radio button selects it, so clearing one takes SetChecked().
              f.Get<controls::RadioButton>("RadioButton1").SetChecked(false);
            },
            {}}),
    [](const auto& test) { return test.param.name; });

TEST(FactoryResetTest, OnTheDesignStateRunsNoRule) {
  MainWindow window;
  controls::Form& form = window.form();
  std::vector<std::string> changed;
  form.AddObserver([&](controls::Control& c, controls::Property p) {
    // A reset that cleared a box and set it again would end in the right state, but would be
    // caught here.
    if (p == controls::Property::kChecked) changed.push_back(c.name());
  });
  form.Get<controls::Control>("Button1").Click();
  EXPECT_TRUE(changed.empty());
}

TEST(FactoryResetTest, KeepsValuesTextsAndHistories) {
  MainWindow window;
  controls::Form& form = window.form();
  form.Get<controls::SpinEdit>("SpinEdit2").SetValue(50);
  form.Get<controls::ComboBox>("ComboBox2").SetText("/list.txt");
  form.Get<controls::ComboBox>("ComboBox1").SetItems({"/dl"});
  form.Get<controls::ComboBox>("UrlEdit").SetText("http://x/");
  form.Get<controls::Edit>("Edit4").SetText("Agent");
  // The first argument is the top, which is read back as 5 at the end.
  form.MoveTo(5, 6);
  form.Get<controls::Control>("Button1").Click();
  EXPECT_EQ(form.Get<controls::SpinEdit>("SpinEdit2").text(), "50");
  EXPECT_EQ(form.Get<controls::ComboBox>("ComboBox2").text(), "/list.txt");
  // Only the history of ComboBox1 is kept; its text is one of the things a reset restores.
  EXPECT_EQ(form.Get<controls::ComboBox>("ComboBox1").items().size(), 1u);
  EXPECT_EQ(form.Get<controls::ComboBox>("UrlEdit").text(), "http://x/");
  EXPECT_EQ(form.Get<controls::Edit>("Edit4").text(), "Agent");
  EXPECT_EQ(form.top(), 5);
}

TEST(FactoryResetTest, AfterResetTheDirectoryOptionsInterlockAgain) {
  MainWindow window;
  controls::Form& form = window.form();
  // Button1 undoes the first click on CheckBox9. The second must set off the rule again, which
  // shows in CheckBox7 and would fail if the reset left the rules switched off.
  Click(form, {"CheckBox9", "Button1", "CheckBox9"});
  ExpectState(form,
              {{"CheckBox7", true, false, {}}, {"CheckBox9", true, true, {}}});
}

}  // namespace
}  // namespace korvel::ui
