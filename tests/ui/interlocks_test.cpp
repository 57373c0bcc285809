// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/choice.h"
#include "ui/main_window.h"
#include "window_state.h"

namespace korvel::ui {
namespace {

using ::testing::ElementsAreArray;
using testing::ExpectState;
using testing::kFace;
using testing::kGrey;
using testing::kLive;
using testing::off;
using testing::on;
using P = controls::Property;

class InterlocksTest : public ::testing::Test {
 protected:
  controls::CheckBox& Box(const std::string& name) {
    return form().Get<controls::CheckBox>(name);
  }
  controls::RadioButton& Radio(const std::string& name) {
    return form().Get<controls::RadioButton>(name);
  }
  controls::Form& form() { return window_.form(); }

  // Every enabled-state and colour change, in order, while `act` runs.
  std::vector<std::pair<std::string, P>> Record(
      const std::function<void()>& act) {
    std::vector<std::pair<std::string, P>> changes;
    const auto id = form().AddObserver([&](controls::Control& c, P p) {
      if (p == P::kEnabled || p == P::kColour)
        changes.emplace_back(c.name(), p);
    });
    act();
    form().RemoveObserver(id);
    return changes;
  }

  MainWindow window_;
};

struct TieCase {
  std::string box;
  std::vector<std::string> inputs;
};

class TiedInputsTest : public InterlocksTest,
                       public ::testing::WithParamInterface<TieCase> {};

TEST_P(TiedInputsTest, CheckingMakesInputsLiveInOrderAndUncheckingGreys) {
  const TieCase& tie = GetParam();
  controls::CheckBox& box = Box(tie.box);
  if (box.checked()) box.SetChecked(false);
  for (const std::string& input : tie.inputs) {
    form().Get<controls::Control>(input).SetEnabled(false);
  }

  const auto checking = Record([&] { box.Click(); });
  std::vector<std::pair<std::string, P>> expected;
  for (const std::string& input : tie.inputs) {
    expected.emplace_back(input, P::kEnabled);
    if (input != "Label3") expected.emplace_back(input, P::kColour);
  }
  EXPECT_THAT(checking, ElementsAreArray(expected));
  for (const std::string& input : tie.inputs) {
    const auto& control = form().Get<controls::Control>(input);
    EXPECT_TRUE(control.enabled()) << input;
    if (input != "Label3") {
      EXPECT_EQ(control.colour(), kLive) << input;
    }
  }

  box.Click();
  for (const std::string& input : tie.inputs) {
    const auto& control = form().Get<controls::Control>(input);
    EXPECT_FALSE(control.enabled()) << input;
    if (input != "Label3") {
      EXPECT_EQ(control.colour(), kGrey) << input;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TiedInputsTest,
    ::testing::Values(TieCase{"CheckBox1", {"Label3", "SpinEdit1"}},
                      TieCase{"CheckBox3", {"SpinEdit2"}},
                      TieCase{"CheckBox4", {"SpinEdit3"}},
                      TieCase{"CheckBox6", {"SpinEdit4"}},
                      TieCase{"CheckBox13", {"Edit3", "MaskEdit2"}},
                      TieCase{"CheckBox10", {"Edit2", "MaskEdit1"}},
                      TieCase{"CheckBox14", {"Edit4"}},
                      TieCase{"CheckBox17", {"ComboBox2"}},
                      TieCase{"CheckBox21", {"SpinEdit5"}},
                      TieCase{"CheckBox25", {"Edit1"}}),
    [](const auto& test) { return test.param.box; });

TEST_F(InterlocksTest, FolderModeEnablesFolderOptionsAndFileModeGreysThem) {
  Radio("RadioButton2").Click();
  ExpectState(form(), {{"RadioButton1", off, {}, {}},
                       {"CheckBox2", {}, off, {}},
                       {"CheckBox1", on, on, {}},
                       {"Label3", {}, on, {}},
                       {"SpinEdit1", {}, on, kLive},
                       {"CheckBox11", off, on, {}},
                       {"CheckBox15", off, on, {}},
                       {"Edit5", {}, off, kGrey},
                       {"Edit6", {}, off, kGrey}});
  Radio("RadioButton1").Click();
  ExpectState(form(), {{"RadioButton2", off, {}, {}},
                       {"CheckBox2", {}, on, {}},
                       {"CheckBox1", on, off, {}},
                       {"Label3", {}, off, {}},
                       {"SpinEdit1", {}, off, kGrey},
                       {"CheckBox11", {}, off, {}},
                       {"CheckBox15", {}, off, {}},
                       {"Edit5", {}, off, kGrey},
                       {"Edit6", {}, off, kGrey}});
}

TEST_F(InterlocksTest, TypeListSurvivesASwitchToFileAndBack) {
  Radio("RadioButton2").Click();
  Box("CheckBox11").Click();
  Radio("RadioButton1").Click();
  ExpectState(form(), {{"CheckBox11", on, off, {}}, {"Edit5", {}, off, kGrey}});
  Radio("RadioButton2").Click();
  ExpectState(form(), {{"CheckBox11", on, on, {}},
                       {"Edit5", {}, on, kLive},
                       {"Edit6", {}, off, kGrey}});
}

TEST_F(InterlocksTest, UncheckedDepthStaysGreyAcrossModes) {
  Radio("RadioButton2").Click();
  Box("CheckBox1").Click();
  Radio("RadioButton1").Click();
  Radio("RadioButton2").Click();
  ExpectState(form(), {{"CheckBox1", off, on, {}},
                       {"Label3", {}, off, {}},
                       {"SpinEdit1", {}, off, kGrey}});
}

TEST_F(InterlocksTest, TypeListsExcludeEachOtherWithButtonFace) {
  Radio("RadioButton2").Click();
  Box("CheckBox11").Click();
  ExpectState(form(), {{"Edit5", {}, on, kLive}, {"Edit6", {}, off, kFace}});
  Box("CheckBox15").Click();
  ExpectState(form(), {{"CheckBox11", off, on, {}},
                       {"CheckBox15", on, on, {}},
                       {"Edit5", {}, off, kFace},
                       {"Edit6", {}, on, kLive}});
  Box("CheckBox15").Click();
  ExpectState(form(), {{"CheckBox11", off, {}, {}},
                       {"Edit5", {}, off, kFace},
                       {"Edit6", {}, off, kFace}});
}

TEST_F(InterlocksTest, TypeListRuleIgnoresTheDownloadMode) {
  Box("CheckBox11").SetChecked(true);
  ExpectState(form(), {{"CheckBox11", on, off, {}}, {"Edit5", {}, on, kLive}});
}

TEST_F(InterlocksTest, DirectoryOptionsDisableEachOtherAndKeepTheirChecks) {
  Box("CheckBox9").Click();
  ExpectState(form(), {{"CheckBox7", on, off, {}}, {"CheckBox9", on, on, {}}});
  Box("CheckBox9").Click();
  ExpectState(form(), {{"CheckBox7", on, on, {}}, {"CheckBox9", off, on, {}}});
  Box("CheckBox7").Click();
  ExpectState(form(), {{"CheckBox9", off, on, {}}});
  Box("CheckBox7").Click();
  ExpectState(form(), {{"CheckBox9", off, off, {}}});
}

TEST_F(InterlocksTest, SwitchRulesOnlyEnableAndDisable) {
  Box("CheckBox20").Click();
  ExpectState(form(), {{"CheckBox22", on, off, {}}});
  Box("CheckBox24").Click();
  ExpectState(form(),
              {{"RadioButton3", off, on, {}}, {"RadioButton4", on, on, {}}});
  Radio("RadioButton3").Click();
  Box("CheckBox24").Click();
  ExpectState(form(),
              {{"RadioButton3", on, off, {}}, {"RadioButton4", off, off, {}}});
}

TEST_F(InterlocksTest, HintBoxSwitchesTheWindowsHints) {
  Box("CheckBox23").Click();
  EXPECT_FALSE(form().show_hint());
  Box("CheckBox23").SetChecked(true);
  EXPECT_TRUE(form().show_hint());
}

TEST_F(InterlocksTest, Label5AlignsTheCommandLogNameWithoutToggling) {
  Box("CheckBox25").SetChecked(false);  // already off: nothing runs
  form().Get<controls::Control>("Edit1").SetEnabled(true);
  form().Get<controls::Control>("Label5").Click();
  ExpectState(form(), {{"CheckBox25", off, {}, {}}, {"Edit1", {}, off, kGrey}});

  {
    const controls::Form::DesignScope quiet(form());
    Box("CheckBox25").SetChecked(true);
  }
  form().Get<controls::Control>("Label5").Click();
  ExpectState(form(), {{"CheckBox25", on, {}, {}}, {"Edit1", {}, on, kLive}});
}

TEST_F(InterlocksTest, ControlsWithoutARuleChangeNothingElse) {
  for (const char* name :
       {"CheckBox2", "CheckBox5", "CheckBox8", "CheckBox12", "CheckBox16",
        "CheckBox18", "CheckBox19", "CheckBox22", "CheckBox26"}) {
    const auto changes = Record([&] { Box(name).Click(); });
    EXPECT_TRUE(changes.empty()) << name;
  }
}

}  // namespace
}  // namespace korvel::ui
