// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/notebook.h"
#include "controls/number.h"
#include "controls/spin_edit.h"
#include "controls/text.h"

namespace korvel::controls {
namespace {

using ::testing::ElementsAre;

// A form with a few controls and a record of every handler run.
class FormTest : public ::testing::Test {
 protected:
  // A null parent places a control on the form itself. Two radio buttons share one group box and a
  // third sits in another, so the tests can tell a choice's own buttons from those of a different
  // choice.
  FormTest() {
    group_ = &form_.Add<Container>("GroupBox1", nullptr, Kind::kGroupBox);
    box_ = &form_.Add<CheckBox>("CheckBox1", nullptr);
    first_ = &form_.Add<RadioButton>("RadioButton1", group_);
    second_ = &form_.Add<RadioButton>("RadioButton2", group_);
    other_group_ = &form_.Add<Container>("GroupBox9", nullptr, Kind::kGroupBox);
    elsewhere_ = &form_.Add<RadioButton>("RadioButton3", other_group_);
    for (Control* control :
         std::vector<Control*>{box_, first_, second_, elsewhere_}) {
      // The pointer is captured by value, since the loop variable is gone by the time a handler
      // runs.
      control->SetOnClick(
          [this, control] { runs_.push_back(control->name()); });
    }
  }

  Form form_{"Korvel"};
  Container* group_;
  Container* other_group_;
  CheckBox* box_;
  RadioButton* first_;
  RadioButton* second_;
  RadioButton* elsewhere_;
  // Names in the order the handlers ran. Tests clear it after their preparing steps, so that only
  // the action under test counts.
  std::vector<std::string> runs_;
};

// Five calls, three changes: off to on, nothing, on to off, nothing, off to on. That gives three
// runs and a box that ends checked.
TEST_F(FormTest, CheckBoxRunsItsHandlerOnEveryRealChangeOnly) {
  box_->SetChecked(true);
  box_->SetChecked(true);   // no-op
  box_->Click();            // user toggles off
  box_->SetChecked(false);  // no-op
  box_->Click();
  EXPECT_THAT(runs_, ElementsAre("CheckBox1", "CheckBox1", "CheckBox1"));
  EXPECT_TRUE(box_->checked());
}

TEST_F(FormTest, HandlerSeesTheNewState) {
  // Empty until the handler runs, so a handler that never ran is told apart from one that saw the
  // old state, false.
  std::optional<bool> seen;
  box_->SetOnClick([&] { seen = box_->checked(); });
  box_->SetChecked(true);
  EXPECT_EQ(seen, true);
}

// The button that loses the selection changes state without running its handler; only the clicked
// one is recorded.
TEST_F(FormTest, SelectingARadioButtonDeselectsItsSiblingsSilently) {
  first_->SetChecked(true);
  elsewhere_->SetChecked(true);
  runs_.clear();

  second_->Click();

  EXPECT_FALSE(first_->checked());
  EXPECT_TRUE(second_->checked());
  EXPECT_TRUE(elsewhere_->checked()) << "another group box is another choice";
  EXPECT_THAT(runs_, ElementsAre("RadioButton2"));
}

TEST_F(FormTest, SiblingIsAlreadyOffWhenTheHandlerRuns) {
  first_->SetChecked(true);
  // Starts as true so that the test also fails if the handler never runs.
  bool first_seen_on = true;
  second_->SetOnClick([&] { first_seen_on = first_->checked(); });
  second_->SetChecked(true);
  EXPECT_FALSE(first_seen_on);
}

// Turning a radio button off is a real change, yet it runs no handler, unlike the same call on a
// check box. Nor does it select a sibling in its place.
TEST_F(FormTest, DeselectingFromCodeTouchesOnlyThatButton) {
  first_->SetChecked(true);
  runs_.clear();
  first_->SetChecked(false);
  EXPECT_FALSE(first_->checked());
  EXPECT_FALSE(second_->checked()) << "both buttons of a choice may be off";
  EXPECT_TRUE(runs_.empty());
}

// A click on a check box toggles it, but on a radio button that is already on it changes nothing.
TEST_F(FormTest, SelectingTheSelectedButtonRunsNothing) {
  first_->SetChecked(true);
  runs_.clear();
  first_->Click();
  EXPECT_TRUE(runs_.empty());
}

TEST_F(FormTest, NoHandlerRunsWhileTheDesignStateIsApplied) {
  {
    // Handlers are held back until this object leaves its block; the states set meanwhile are
    // still applied.
    const Form::DesignScope design(form_);
    box_->SetChecked(true);
    second_->SetChecked(true);
  }
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(box_->checked());
  // This is a change only because the box was really checked inside the scope, and its handler
  // shows that the silence ended with the scope.
  box_->SetChecked(false);
  EXPECT_THAT(runs_, ElementsAre("CheckBox1"));
}

// Selecting the second button gives two notices, first for the sibling going off and then for the
// button going on. Observers thus hear of the deselection that handlers are not told about. The
// form reports its own hint switch under its own name.
TEST_F(FormTest, ObserversHearEveryChangeAndNoNoOp) {
  std::vector<std::pair<std::string, Property>> heard;
  const auto id = form_.AddObserver([&](Control& control, Property property) {
    heard.emplace_back(control.name(), property);
  });
  first_->SetChecked(true);
  second_->SetChecked(true);
  box_->SetEnabled(false);
  box_->SetEnabled(false);
  box_->SetColour(Colour::clBtnFace);
  form_.SetShowHint(false);
  form_.RemoveObserver(id);
  // A real change made after the observer is removed, so it must not appear in the list.
  box_->SetChecked(true);

  using P = Property;
  EXPECT_THAT(heard, ElementsAre(std::pair{"RadioButton1", P::kChecked},
                                 std::pair{"RadioButton1", P::kChecked},
                                 std::pair{"RadioButton2", P::kChecked},
                                 std::pair{"CheckBox1", P::kEnabled},
                                 std::pair{"CheckBox1", P::kColour},
                                 std::pair{"Korvel", P::kHintSwitch}));
}

TEST_F(FormTest, HintsFollowTheFormUnlessAControlHasItsOwnSwitch) {
  auto& follower = form_.Add<Label>("Label1", nullptr);
  auto& own = form_.Add<Label>("Label4", nullptr);
  auto& silent = form_.Add<Label>("Label2", nullptr);
  follower.SetHint("hint");
  own.SetHint("hint");
  // A control with its own switch no longer follows the form's, so turning the form's hints off
  // below leaves this one on.
  own.SetOwnHintSwitch(true);

  EXPECT_TRUE(follower.HintShown());
  EXPECT_FALSE(silent.HintShown()) << "no hint text, nothing to show";
  form_.SetShowHint(false);
  EXPECT_FALSE(follower.HintShown());
  EXPECT_TRUE(own.HintShown());
}

// An unknown name gives null from Find, while Get throws when the name exists but the control is
// of another type. A second control with a taken name is refused by an exception.
TEST_F(FormTest, FindsControlsByNameAndRefusesDuplicates) {
  EXPECT_EQ(form_.Find("CheckBox1"), box_);
  EXPECT_EQ(form_.Find("Korvel"), &form_);
  EXPECT_EQ(form_.Find("CheckBox99"), nullptr);
  EXPECT_THROW(form_.Get<RadioButton>("CheckBox1"), std::logic_error);
  EXPECT_THROW(form_.Add<CheckBox>("CheckBox1", nullptr), std::logic_error);
}

TEST_F(FormTest, FontIsInheritedFromTheParent) {
  // Set after the radio buttons were added, so a parent's later font change must still reach them.
  // A font set on the child itself then wins.
  group_->SetFont(Font{.name = "Comic Sans MS", .height = 16, .bold = true});
  EXPECT_EQ(first_->font().name, "Comic Sans MS");
  EXPECT_EQ(box_->font(), Font{}) << "the form's font is Arial 13";
  first_->SetFont(Font{.height = 11});
  EXPECT_EQ(first_->font().height, 11);
}

// The moved control goes to the end of its new parent's children and leaves the form's list, so it
// is never listed twice.
TEST_F(FormTest, ReparentingMovesTheControl) {
  box_->SetParent(*group_);
  EXPECT_EQ(box_->parent(), group_);
  EXPECT_THAT(group_->children(), ElementsAre(first_, second_, box_));
  EXPECT_EQ(std::count(form_.children().begin(), form_.children().end(), box_),
            0);
}

TEST_F(FormTest, CloseAsksTheCloseQuery) {
  form_.Show();
  bool allow = false;
  // The query reads the variable by reference, so changing it later changes the answer to the next
  // Close. A refused Close returns false and leaves the window visible.
  form_.SetCloseQuery([&] { return allow; });
  EXPECT_FALSE(form_.Close());
  EXPECT_TRUE(form_.visible());
  allow = true;
  EXPECT_TRUE(form_.Close());
  EXPECT_FALSE(form_.visible());
}

// The second Show finds the window already visible and runs nothing; the one after Hide counts
// again, which makes two.
TEST_F(FormTest, OnShowRunsEachTimeTheWindowBecomesVisible) {
  int shown = 0;
  form_.SetOnShow([&] { ++shown; });
  form_.Show();
  form_.Show();
  form_.Hide();
  form_.Show();
  EXPECT_EQ(shown, 2);
}

TEST_F(FormTest, DisabledButtonIgnoresClicks) {
  auto& button = form_.Add<Button>("Button1", nullptr, Kind::kPushButton);
  int clicks = 0;
  button.SetOnClick([&] { ++clicks; });
  button.Click();
  button.SetEnabled(false);
  button.Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ComboBoxTest, PickingAnItemFillsTheTextLine) {
  Form form("F");
  auto& combo = form.Add<ComboBox>("UrlEdit", nullptr);
  combo.SetText("typed");
  combo.SetItems({"a", "b"});
  combo.PickItem(1);
  EXPECT_EQ(combo.text(), "b");
  // With two items the valid indexes are 0 and 1; 7 leaves the text as it was.
  combo.PickItem(7);
  EXPECT_EQ(combo.text(), "b");
}

// A field's text rule shapes every text that enters it, the present one,
// each item and a picked item, and the view hears of a change only when
// the ruled text differs.
TEST(ComboBoxTest, EveryTextPassesThroughTheTextRule) {
  Form form("F");
  auto& combo = form.Add<ComboBox>("UrlEdit", nullptr);
  combo.SetText("was x");
  combo.SetItems({"item x"});
  // The rule is set after the text and the item, so it must be applied to what is already there as
  // well.
  combo.SetTextRule([](std::string_view text) {
    std::string ruled(text);
    for (char& c : ruled) c = c == 'x' ? '?' : c;
    return ruled;
  });
  EXPECT_EQ(combo.text(), "was ?");
  EXPECT_EQ(combo.items(), std::vector<std::string>{"item ?"});
  int notices = 0;
  form.AddObserver([&](Control&, Property) { ++notices; });
  // The rule turns this into "was ?", which the box already holds. The comparison is made after
  // the rule, so no notice goes out.
  combo.SetText("was x");
  EXPECT_EQ(notices, 0);
  combo.SetText("typed x");
  EXPECT_EQ(combo.text(), "typed ?");
  // The callback edits the raw list and the rule is applied to the result. "item ?" passes through
  // it unchanged.
  combo.ChangeItems(
      [](std::vector<std::string>& items) { items.push_back("new x"); });
  EXPECT_EQ(combo.items(), (std::vector<std::string>{"item ?", "new ?"}));
  combo.PickItem(1);
  EXPECT_EQ(combo.text(), "new ?");
}

TEST(NotebookTest, PageIndexStaysWithinThePages) {
  Form form("F");
  auto& book = form.Add<TabbedNotebook>("TabbedNotebook1", nullptr);
  form.Add<Page>("Page1", &book);
  form.Add<Page>("Page2", &book);
  book.SetPageIndex(1);
  // Two pages make 1 the last index, so 5 leaves the second page chosen.
  book.SetPageIndex(5);
  EXPECT_EQ(book.page_index(), 1u);
}

struct SpinCase {
  std::string text;
  std::int32_t value;
};

class SpinReadTest : public ::testing::TestWithParam<SpinCase> {};

// Reading does not clamp: with limits 1 and 1000, "5000" still reads as 5000 and "-7" as -7. The
// minimum only stands in for text that is no integer, such as "" or "4.5".
TEST_P(SpinReadTest, ReadsTheTypedTextOrTheMinimum) {
  Form form("F");
  auto& spin = form.Add<SpinEdit>("SpinEdit2", nullptr, 1, 1000);
  spin.SetText(GetParam().text);
  EXPECT_EQ(spin.Value(), GetParam().value);
  EXPECT_EQ(spin.text(), GetParam().text) << "typing keeps the text";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinReadTest,
    ::testing::Values(SpinCase{"300", 300}, SpinCase{"", 1}, SpinCase{"-", 1},
                      SpinCase{"abc", 1}, SpinCase{"5000", 5000},
                      SpinCase{"-7", -7}, SpinCase{"  42", 42},
                      SpinCase{"42 ", 1}, SpinCase{"4.5", 1},
                      SpinCase{"$10", 16}));

TEST(SpinEditTest, SettingSteppingAndLeavingClamp) {
  Form form("F");
  auto& spin = form.Add<SpinEdit>("SpinEdit4", nullptr, 0, 30000);
  spin.SetValue(-3);
  EXPECT_EQ(spin.text(), "0");
  // Too large for 32 bits, and still brought to the maximum.
  spin.SetValue(5000000000LL);
  EXPECT_EQ(spin.text(), "30000");
  spin.Step(1);
  EXPECT_EQ(spin.text(), "30000");
  spin.SetText("99999");
  EXPECT_EQ(spin.Value(), 99999) << "typed, not yet left";
  // Leaving the box is what clamps typed text: 99999 becomes 30000 here.
  spin.Exit();
  EXPECT_EQ(spin.text(), "30000");
  spin.SetText("");
  spin.Exit();
  EXPECT_EQ(spin.text(), "") << "an emptied box stays empty";
  EXPECT_EQ(spin.Value(), 0);
  // An empty box steps from its minimum: 0 less 1 is clamped back to 0, and the text is filled in.
  spin.Step(-1);
  EXPECT_EQ(spin.text(), "0");
  spin.Step(1);
  EXPECT_EQ(spin.text(), "1");
}

TEST(SpinEditTest, AcceptsOnlyNumberCharactersAndControlKeys) {
  for (char32_t c : U"+-0123456789,\b\x1b\t") {
    // A range-for over a string literal also visits its closing zero, which is no test character.
    if (c == 0) continue;
    EXPECT_TRUE(SpinEdit::AcceptsCharacter(c, U',')) << int(c);
  }
  // The dot is refused because the separator passed is a comma. Carriage return and line feed are
  // refused too, although backspace, escape and tab are accepted.
  for (char32_t c : U"a.Z \r\nя") {
    if (c == 0) continue;
    EXPECT_FALSE(SpinEdit::AcceptsCharacter(c, U',')) << int(c);
  }
}

// An empty value means that the text must be refused.
struct NumberCase {
  std::string text;
  std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseIntegerTest, ReadsBothShapesAndNothingElse) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value);
}

// Decimal text must fit a signed 32-bit integer. Hexadecimal text after "$" may fill all 32 bits
// and is read as signed, so "$FFFFFFFF" is -1; leading zeros do not count, but "$100000000" needs
// a 33rd bit and is refused. Spaces may lead but not follow, a leading tab is refused, and a sign
// does not combine with "$".
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParseIntegerTest,
    ::testing::Values(
        NumberCase{"0", 0}, NumberCase{"500", 500}, NumberCase{"+7", 7},
        NumberCase{"-1", -1}, NumberCase{"   7", 7}, NumberCase{"007", 7},
        NumberCase{"2147483647", 2147483647},
        NumberCase{"-2147483648", -2147483647 - 1},
        NumberCase{"2147483648", std::nullopt},
        NumberCase{"-2147483649", std::nullopt},
        NumberCase{"99999999999999999999", std::nullopt}, NumberCase{"$0A", 10},
        NumberCase{"$a", 10}, NumberCase{" $ff", 255},
        NumberCase{"$FFFFFFFF", -1}, NumberCase{"$000000000FFFFFFFF", -1},
        NumberCase{"$100000000", std::nullopt}, NumberCase{"-$1", std::nullopt},
        NumberCase{"$", std::nullopt}, NumberCase{"$G", std::nullopt},
        NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt},
        NumberCase{"7 ", std::nullopt}, NumberCase{"7.0", std::nullopt},
        NumberCase{"1e3", std::nullopt}, NumberCase{"+", std::nullopt},
        NumberCase{"- 1", std::nullopt}, NumberCase{"\t7", std::nullopt},
        NumberCase{"0x10", std::nullopt}));

}  // namespace
}  // namespace korvel::controls
