// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/lists.h"
#include "controls/spin_edit.h"
#include "controls/text.h"

namespace korvel::controls {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Names(const std::vector<Control*>& controls) {
  std::vector<std::string> names;
  for (const Control* control : controls) names.push_back(control->name());
  return names;
}

// A dialog with an edit, a spin box, a folder list, a plain push button and
// its default and cancel buttons, each recording its click.
class PressKeyTest : public ::testing::Test {
 protected:
  PressKeyTest() {
    form_.Add<Edit>("Edit1", nullptr);
    spin_.SetValue(5);
    form_.Add<FolderList>("DirectoryListBox1", nullptr)
        .SetOnOpen([this](std::size_t) { pressed_.push_back("opened"); });
    for (const char* name : {"Button1", "OKButton", "CancelButton"}) {
      form_.Add<Button>(name, nullptr, Kind::kPushButton)
          .SetOnClick([this, name] { pressed_.push_back(name); });
    }
    form_.Get<Button>("OKButton").SetDefault(true);
    form_.Get<Button>("CancelButton").SetCancel(true);
  }

  Form form_{"Dialog"};
  SpinEdit& spin_ = form_.Add<SpinEdit>("SpinEdit1", nullptr, 1, 6);
  std::vector<std::string> pressed_;
};

struct KeyCase {
  const char* focused;  // nullptr: nothing has the focus
  Key key;
  bool taken;
  std::vector<std::string> pressed;
  const char* spin_text;
};

TEST_F(PressKeyTest, TheFormDecidesEnterEscAndTheSpinBoxKeys) {
  const KeyCase cases[] = {
      {"Edit1", Key::kEnter, true, {"OKButton"}, "5"},
      {"Edit1", Key::kEscape, true, {"CancelButton"}, "5"},
      {nullptr, Key::kEnter, true, {"OKButton"}, "5"},
      // Enter on a push button runs that button.
      {"Button1", Key::kEnter, true, {"Button1"}, "5"},
      {"CancelButton", Key::kEnter, true, {"CancelButton"}, "5"},
      // Enter in the folder list accepts; it opens no folder.
      {"DirectoryListBox1", Key::kEnter, true, {"OKButton"}, "5"},
      // A spin box types Enter, and refuses it.
      {"SpinEdit1", Key::kEnter, false, {}, "5"},
      {"SpinEdit1", Key::kEscape, true, {"CancelButton"}, "5"},
      {"SpinEdit1", Key::kUp, true, {}, "6"},
      {"SpinEdit1", Key::kDown, true, {}, "4"},
      {"SpinEdit1", Key::kPageUp, true, {}, "5"},
      {"SpinEdit1", Key::kPageDown, true, {}, "5"},
      // Elsewhere the arrows are the control's own.
      {"Edit1", Key::kUp, false, {}, "5"},
      {"Button1", Key::kPageDown, false, {}, "5"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.focused ? c.focused : "(none)") + " " +
                 std::to_string(static_cast<int>(c.key)));
    pressed_.clear();
    spin_.SetValue(5);
    Control* focused = c.focused ? form_.Find(c.focused) : nullptr;
    EXPECT_EQ(FormTakesKey(c.key, focused), c.taken);
    EXPECT_EQ(PressKey(form_, c.key, focused), c.taken);
    EXPECT_EQ(pressed_, c.pressed);
    EXPECT_EQ(spin_.text(), c.spin_text);
  }
}

TEST_F(PressKeyTest, ADisabledOrMissingDefaultButtonPressesNothing) {
  form_.Get<Button>("OKButton").SetEnabled(false);
  EXPECT_TRUE(PressKey(form_, Key::kEnter, form_.Find("Edit1")));
  form_.Get<Button>("CancelButton").SetCancel(false);
  EXPECT_TRUE(PressKey(form_, Key::kEscape, form_.Find("Edit1")));
  EXPECT_THAT(pressed_, ::testing::IsEmpty());
}

// The tab order counts within each container; a container's controls come
// where the container stands, and a control without a place in the order or
// of a kind that takes no focus is passed over.
TEST(FocusChainTest, FollowsTheTabOrderContainerByContainer) {
  Form form("Window");
  auto& group = form.Add<Container>("GroupBox1", nullptr, Kind::kGroupBox);
  group.SetTabOrder(1);
  form.Add<CheckBox>("CheckBox1", &group).SetTabOrder(1);
  form.Add<CheckBox>("CheckBox2", &group).SetTabOrder(0);
  form.Add<Label>("Label1", &group).SetTabOrder(2);
  form.Add<Edit>("Edit1", nullptr).SetTabOrder(2);
  form.Add<Button>("SpeedButton1", nullptr, Kind::kSpeedButton).SetTabOrder(3);
  form.Add<Edit>("Edit2", nullptr);
  form.Add<Button>("Button1", nullptr, Kind::kPushButton).SetTabOrder(0);

  EXPECT_THAT(Names(FocusChain(form)),
              ElementsAre("Button1", "CheckBox2", "CheckBox1", "Edit1"));
  EXPECT_THAT(
      Names(TabOrdered(form)),
      ElementsAre("Button1", "GroupBox1", "Edit1", "SpeedButton1", "Edit2"));
  EXPECT_FALSE(TakesFocus(form.Get<Control>("Edit2")));
  EXPECT_FALSE(TakesFocus(form.Get<Control>("SpeedButton1")));
}

TEST(WhenHiddenTest, RunsEachTimeTheWindowHides) {
  Form form("Main");
  int hidden = 0;
  const Form::ObserverId id = form.WhenHidden([&hidden] { ++hidden; });
  form.Show();
  EXPECT_EQ(hidden, 0);
  form.Hide();
  form.Show();
  form.Close();
  EXPECT_EQ(hidden, 2);
  form.RemoveObserver(id);
  form.Show();
  form.Hide();
  EXPECT_EQ(hidden, 2);
}

}  // namespace
}  // namespace korvel::controls
