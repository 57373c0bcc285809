// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/lists.h"
#include "controls/notebook.h"
#include "controls/spin_edit.h"
#include "controls/switching.h"
#include "controls/text.h"

namespace korvel::testing {

using controls::Colour;
using controls::Control;
using controls::Kind;
using controls::ModalResult;
using ::testing::ElementsAre;

namespace {

// Where a control stands in the form's client area: its place in its
// container, whose own place counts from its container, and a page's
// client area from its notebook's corner.
ShownPlace PlaceInWindow(const Control& control) {
  // Width and height are taken as they are; the walk below adds offsets to left and top alone.
  ShownPlace place{control.place().left, control.place().top,
                   control.place().width, control.place().height};
  // A control that stands directly on the form skips the loop and keeps its own place. The form's
  // place is left out of the sum because the result counts from the form's client area.
  for (const Control* container = control.parent();
       container && container->kind() != Kind::kForm;
       container = container->parent()) {
    // A page adds no place of its own: its client area starts 4 to the right of and 24 below the
    // notebook's corner, and the notebook's place is then added like that of any other container.
    // With the notebook at (1, 0), a group box at (10, 6) on a page comes out at (1 + 4 + 10, 0 +
    // 24 + 6) = (15, 30).
    if (container->kind() == Kind::kPage) {
      // Moving on to the notebook here also makes the loop's step go to the notebook's parent, so
      // the notebook is counted once. A page must have a parent, as the next use of the pointer
      // does not check it.
      container = container->parent();  // the notebook
      place.left += 4;
      place.top += 24;
    }
    place.left += container->place().left;
    place.top += container->place().top;
  }
  return place;
}

// A button with a picture and a caption, in the form's focus order.
controls::Button& AddPictureButton(controls::Form& form, const char* name,
                                   controls::Place place, const char* caption,
                                   const char* picture, int tab_order) {
  auto& button = form.Add<controls::Button>(name, nullptr, Kind::kBitBtn);
  button.SetPlace(place);
  button.SetCaption(caption);
  button.SetPicture(picture);
  button.SetTabOrder(tab_order);
  return button;
}

}  // namespace

// The form is laid out first, then given to the renderer under test, then shown. form_ is declared
// before probe_, so the probe and the window it keeps go before the form they refer to.
ViewCasesTest::ViewCasesTest() {
  {
    // The inner block ends the design scope before the renderer sees the form.
    const controls::Form::DesignScope design(form_);
    // The demo's handlers write to runs_, which is how the cases below tell which control's
    // handler ran, how often and in what order.
    demo_ = LayOutDemoForm(form_, runs_);
  }
  // Refused keys are counted instead of sounded. With kShown the second page's controls do not
  // exist until that page is shown, so a case that needs MaskEdit1 must switch pages first.
  probe_ = GetParam().show(
      form_, [this] { ++beeps_; }, controls::FormRenderer::Pages::kShown);
  form_.Show();
}

// The spin box starts disabled and follows CheckBox1, so the box is checked first; otherwise it
// could not take the text.
void ViewCasesTest::TypeIntoSpin(const char* text) {
  demo_.box->SetChecked(true);
  probe_->TypeInto("SpinEdit1", text);
}

namespace {

TEST_P(ViewCasesTest, EveryControlStandsAtItsPlaceWithItsState) {
  // A page's controls are made when it first shows.
  auto& notebook = form_.Get<controls::TabbedNotebook>("TabbedNotebook1");
  // Going to the second page makes its controls, and going back leaves them in place but hidden.
  // The loop below can then ask for every control while the first page is the one on show.
  notebook.SetPageIndex(1);
  notebook.SetPageIndex(0);
  // The loop goes over the form's own list, so a control added to the demo form is checked here
  // without a new line.
  for (const auto& control : form_.controls()) {
    SCOPED_TRACE(control->name());
    EXPECT_TRUE(probe().Exists(control->name()));
    EXPECT_EQ(probe().Enabled(control->name()), control->enabled());
    // Pages and menu parts have had their existence and enabled state checked by now; only the
    // comparison of places is skipped for them.
    if (control->kind() == Kind::kPage || control->kind() == Kind::kMainMenu ||
        control->kind() == Kind::kMenuItem) {
      continue;
    }
    const ShownPlace expected = PlaceInWindow(*control);
    const ShownPlace shown = probe().Place(control->name());
    EXPECT_EQ(shown.left, expected.left);
    EXPECT_EQ(shown.top, expected.top);
    EXPECT_EQ(shown.height, expected.height);
    // The width is a lower bound, unlike the other three numbers, which must match exactly.
    EXPECT_GE(shown.width, expected.width) << "a caption may widen it";
  }
  // The form is measured by its client area, so its corner is (0, 0) wherever the window stands on
  // the screen.
  EXPECT_EQ(probe().Place("Demo"), (ShownPlace{0, 0, 320, 220}));
  EXPECT_TRUE(probe().Checked("RadioButton1"));
  EXPECT_FALSE(probe().Checked("RadioButton2"));
  EXPECT_EQ(probe().Text("SpinEdit1"), "300");
  EXPECT_EQ(probe().Text("MaskEdit1"), "user@example.org");
  EXPECT_EQ(probe().Text("UrlEdit"), "http://");
  EXPECT_THAT(probe().Items("UrlEdit"),
              ElementsAre("http://one/", "http://two/"));
  EXPECT_EQ(probe().Text("Demo"), "Demo & window");
  EXPECT_EQ(probe().Text("GroupBox1"), "Закачать");
  EXPECT_EQ(probe().Text("SpeedButton1"), "Старт");
}

TEST_P(ViewCasesTest, CloseBoxAsksTheFormsCloseQuery) {
  bool agree = false;
  // The query holds a reference to the local flag, so changing the flag below changes the answer
  // without setting a new query.
  form_.SetCloseQuery([&] { return agree; });
  probe().CloseBox();
  // The window and the model are both asked: a refused close must leave neither of them hidden.
  EXPECT_TRUE(probe().Shown("Demo"));
  EXPECT_TRUE(form_.visible());
  agree = true;
  probe().CloseBox();
  EXPECT_FALSE(probe().Shown("Demo"));
  EXPECT_FALSE(form_.visible());
}

TEST_P(ViewCasesTest, ClickOnCheckBoxRunsItsRuleAndTheGreyedSpinFollows) {
  EXPECT_FALSE(probe().Enabled("SpinEdit1"));
  // The expected colour is asked of the probe because each renderer may show the model's colour
  // names in its own shades.
  EXPECT_EQ(probe().Background("SpinEdit1"),
            probe().ColourOf(Colour::clActiveBorder));

  probe().Click("CheckBox1");
  EXPECT_TRUE(demo_.box->checked());
  EXPECT_TRUE(probe().Checked("CheckBox1"));
  EXPECT_TRUE(probe().Enabled("SpinEdit1"));
  EXPECT_EQ(probe().Background("SpinEdit1"),
            probe().ColourOf(Colour::clWindow));

  probe().Click("CheckBox1");
  EXPECT_FALSE(demo_.box->checked());
  EXPECT_FALSE(probe().Checked("CheckBox1"));
  EXPECT_FALSE(probe().Enabled("SpinEdit1"));
  EXPECT_EQ(probe().Background("SpinEdit1"),
            probe().ColourOf(Colour::clActiveBorder));
  // Two clicks give exactly two entries. A renderer that passed the model's change back as another
  // click would add more.
  EXPECT_THAT(runs_, ElementsAre("CheckBox1", "CheckBox1"));
}

TEST_P(ViewCasesTest, CheckBoxSetFromCodeShowsTheNewState) {
  demo_.box->SetChecked(true);
  EXPECT_TRUE(probe().Checked("CheckBox1"));
  EXPECT_TRUE(probe().Enabled("SpinEdit1"));
}

TEST_P(ViewCasesTest, RadioButtonsExcludeEachOtherThroughTheModel) {
  probe().Click("RadioButton2");
  EXPECT_TRUE(demo_.radio2->checked());
  EXPECT_FALSE(demo_.radio1->checked());
  EXPECT_TRUE(probe().Checked("RadioButton2"));
  EXPECT_FALSE(probe().Checked("RadioButton1"));

  // A second click on the chosen button must neither clear it nor run its handler again; the
  // single entry expected in runs_ at the end covers this.
  probe().Click("RadioButton2");
  EXPECT_TRUE(probe().Checked("RadioButton2"));

  demo_.radio2->SetChecked(false);  // from code: touches that button only
  EXPECT_FALSE(probe().Checked("RadioButton1"));
  EXPECT_FALSE(probe().Checked("RadioButton2"));
  // Of two clicks and one change from code, the first click alone is recorded.
  EXPECT_THAT(runs_, ElementsAre("RadioButton2"));
}

// The filter judges single characters, not whether the whole text is a number: "300-" and "3007"
// are both accepted, though the second is above the maximum of 1000. The letter "Я" takes two
// bytes in UTF-8 but must sound one beep, so a renderer has to refuse by character and not by
// byte.
TEST_P(ViewCasesTest, SpinBoxRefusesOtherCharactersWithABeep) {
  struct Row {
    std::string typed;
    bool accepted;
  };
  const Row rows[] = {{"a", false},
                      {" ", false},
                      {"Я", false},
                      {"7", true},
                      {"-", true},
                      {"+", true},
                      {probe().DecimalSeparator(), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // The text is typed anew for each row, because an accepted character of the row before is
    // still in the box. The beep count is read after this, so that a row answers for its own
    // character alone.
    TypeIntoSpin("300");
    const int beeps = beeps_;
    probe().Type(row.typed);
    const std::string expected =
        row.accepted ? std::string("300") + row.typed : "300";
    EXPECT_EQ(demo_.spin->text(), expected);
    EXPECT_EQ(probe().Text("SpinEdit1"), expected);
    EXPECT_EQ(beeps_ - beeps, row.accepted ? 0 : 1);
  }
}

TEST_P(ViewCasesTest, SpinBoxRefusesEnterWithABeepAndKeepsBackspace) {
  TypeIntoSpin("42");
  // Enter is refused like a letter, with one beep, while Backspace passes without one: "42"
  // becomes "4" and the count stays at 1.
  probe().Press(Key::kEnter);
  EXPECT_EQ(beeps_, 1);
  probe().Press(Key::kBackspace);
  EXPECT_EQ(demo_.spin->text(), "4");
  EXPECT_EQ(beeps_, 1);
}

TEST_P(ViewCasesTest, OutOfRangeNumberStaysUntilTheSpinBoxIsLeft) {
  TypeIntoSpin("5000");
  EXPECT_EQ(demo_.spin->text(), "5000");
  // While the box has the focus, the value is read from the text as typed, with no clamping; Tab
  // leaves the box and turns 5000 into 1000.
  EXPECT_EQ(demo_.spin->Value(), 5000);
  EXPECT_EQ(probe().Text("SpinEdit1"), "5000");

  probe().Press(Key::kTab);
  EXPECT_EQ(demo_.spin->text(), "1000");
  EXPECT_EQ(probe().Text("SpinEdit1"), "1000");
}

TEST_P(ViewCasesTest, EmptiedSpinBoxStaysEmptyAndReadsItsMinimum) {
  // Typing nothing may leave the old text merely selected, so Delete follows to make sure that it
  // goes.
  TypeIntoSpin("");
  probe().Press(Key::kDelete);
  EXPECT_EQ(demo_.spin->text(), "");
  EXPECT_EQ(demo_.spin->Value(), 1);
  // Leaving the box clamps a number that is out of range but must not fill in an empty text, even
  // though its value reads as 1.
  probe().Focus("CheckBox1");
  EXPECT_EQ(probe().Text("SpinEdit1"), "");
}

// The steps are 999, 1000, still 1000 at the upper end, then 999 again. The page keys must leave
// the number alone.
TEST_P(ViewCasesTest, ArrowKeysStepTheSpinBoxByOneWithinItsRange) {
  TypeIntoSpin("999");
  probe().Press(Key::kUp);
  EXPECT_EQ(demo_.spin->text(), "1000");
  probe().Press(Key::kUp);
  EXPECT_EQ(demo_.spin->text(), "1000");
  probe().Press(Key::kDown);
  EXPECT_EQ(probe().Text("SpinEdit1"), "999");
  probe().Press(Key::kPageDown);
  EXPECT_EQ(demo_.spin->text(), "999");
  probe().Press(Key::kPageUp);
  EXPECT_EQ(demo_.spin->text(), "999");
}

TEST_P(ViewCasesTest, FlatButtonLeavesTheFocusInTheSpinBox) {
  // The number is out of range on purpose: had the click taken the focus from the box, 5000 would
  // have become 1000.
  TypeIntoSpin("5000");
  // Whatever checking the box and typing may have recorded is dropped, so that the click on the
  // flat button stands alone.
  runs_.clear();
  probe().Click("SpeedButton1");
  EXPECT_THAT(runs_, ElementsAre("SpeedButton1"));
  EXPECT_EQ(probe().Focused(), "SpinEdit1");
  EXPECT_EQ(demo_.spin->Value(), 5000)
      << "the box was not left, so not clamped";
}

TEST_P(ViewCasesTest, TabOrderFollowsTheModelsOrderContainerByContainer) {
  probe().Focus("TabbedNotebook1");
  std::vector<std::string> visited;
  // There are seven stops, so the eighth Tab shows that the order wraps round to CheckBox1.
  // RadioButton2 comes before RadioButton1 because the model's tab order counts, not the names.
  for (int i = 0; i < 8; ++i) {
    probe().Press(Key::kTab);
    visited.push_back(probe().Focused());
  }
  EXPECT_THAT(visited, ElementsAre("CheckBox1", "RadioButton2", "RadioButton1",
                                   "btn_Start", "UrlEdit", "BitBtn1",
                                   "TabbedNotebook1", "CheckBox1"))
      << "the disabled spin box is passed over";
  EXPECT_TRUE(demo_.radio1->checked())
      << "the focus alone selects no radio button";
  EXPECT_THAT(runs_, ::testing::IsEmpty());
}

TEST_P(ViewCasesTest, PickingAComboEntryFillsTheText) {
  // Items count from 0, so 1 picks the second address.
  probe().PickItem("UrlEdit", 1);
  EXPECT_EQ(demo_.combo->text(), "http://two/");
  EXPECT_EQ(probe().Text("UrlEdit"), "http://two/");
}

TEST_P(ViewCasesTest, TypingIntoTheComboSetsTheTextAndNewItemsKeepIt) {
  probe().TypeInto("UrlEdit", "ftp://h");
  EXPECT_EQ(demo_.combo->text(), "ftp://h");
  // The typed text is not among the new items and must still survive the change of list.
  demo_.combo->SetItems({"http://three/"});
  EXPECT_THAT(probe().Items("UrlEdit"), ElementsAre("http://three/"));
  EXPECT_EQ(probe().Text("UrlEdit"), "ftp://h");
  demo_.combo->SetText("http://set/");
  EXPECT_EQ(probe().Text("UrlEdit"), "http://set/");
}

TEST_P(ViewCasesTest, PasswordIsMaskedOnScreenOnly) {
  // The password field is made when its page is first shown, so the page has to be switched before
  // the probe can find it.
  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(1);
  EXPECT_TRUE(probe().Masked("MaskEdit1"));
  EXPECT_FALSE(probe().Masked("UrlEdit"));
  probe().TypeInto("MaskEdit1", "s3cret");
  EXPECT_EQ(form_.Get<controls::Edit>("MaskEdit1").text(), "s3cret");
}

// What a field puts in as it takes the focus (a password unsealed then) is
// what it shows and what typing over it replaces.
TEST_P(ViewCasesTest, AFieldTakingTheFocusTellsTheModelFirst) {
  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(1);
  auto& password = form_.Get<controls::Edit>("MaskEdit1");
  int entered = 0;
  password.SetOnEnter([&] {
    // Only the first entry puts text in. If typing below makes the field take the focus again, the
    // handler does not set "unsealed" once more over what the user types.
    if (++entered == 1) password.SetText("unsealed");
  });
  probe().Focus("MaskEdit1");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(probe().Focused(), "MaskEdit1");
  EXPECT_EQ(probe().Text("MaskEdit1"), "unsealed");
  probe().TypeInto("MaskEdit1", "typed");
  EXPECT_EQ(password.text(), "typed");
}

TEST_P(ViewCasesTest, PagesStartInsideTheNotebookAndOnlyTheShownOneIsVisible) {
  // The notebook stands at (1, 0), and its pages start 4 to the right and 24 down from there.
  EXPECT_EQ(probe().Place("TabPage1").left, 1 + 4);
  EXPECT_EQ(probe().Place("TabPage1").top, 0 + 24);
  EXPECT_EQ(probe().Text("TabPage2"), "HTTP, FTP");
  EXPECT_TRUE(probe().Shown("CheckBox1"));
  EXPECT_FALSE(probe().Exists("MaskEdit1")) << "made when its page shows";

  // The page is changed once by the user, through the tab, and once from code. Both ways must keep
  // the model's index and the visible controls in step.
  probe().Click("TabPage2");
  auto& notebook = form_.Get<controls::TabbedNotebook>("TabbedNotebook1");
  EXPECT_EQ(notebook.page_index(), 1u);
  EXPECT_FALSE(probe().Shown("CheckBox1"));
  EXPECT_TRUE(probe().Shown("MaskEdit1"));

  notebook.SetPageIndex(0);
  EXPECT_TRUE(probe().Shown("CheckBox1"));
  EXPECT_FALSE(probe().Shown("MaskEdit1"));
}

TEST_P(ViewCasesTest, HintsFollowTheHintSwitchButAnOwnSwitch) {
  EXPECT_EQ(probe().Hint("UrlEdit"), "Адрес файла для скачивания");
  EXPECT_EQ(probe().Hint("Label4"), "first line\nsecond line");

  // Label4 has a hint switch of its own, so turning off the form's switch silences UrlEdit but not
  // the label.
  form_.SetShowHint(false);
  EXPECT_EQ(probe().Hint("UrlEdit"), "");
  EXPECT_EQ(probe().Hint("Label4"), "first line\nsecond line");

  // A hint set while hints are off is kept and appears once they are on again.
  form_.Get<Control>("CheckBox1").SetHint("set while off");
  EXPECT_EQ(probe().Hint("CheckBox1"), "");
  form_.SetShowHint(true);
  EXPECT_EQ(probe().Hint("CheckBox1"), "set while off");
}

TEST_P(ViewCasesTest, ButtonsRunTheirHandlerByMouseSpaceAndEnter) {
  // The mouse, Space and Enter must each run the handler once, which gives the three entries.
  probe().Click("btn_Start");
  probe().Focus("btn_Start");
  probe().Press(Key::kSpace);
  probe().Press(Key::kEnter);
  EXPECT_THAT(runs_, ElementsAre("btn_Start", "btn_Start", "btn_Start"));
}

TEST_P(ViewCasesTest, LabelClickRunsItsHandlerAndALinkShowsTheHand) {
  probe().Click("Label4");
  EXPECT_THAT(runs_, ElementsAre("Label4"));
  EXPECT_TRUE(probe().ShowsHand("Label2"));
  EXPECT_FALSE(probe().ShowsHand("Label4"));
}

TEST_P(ViewCasesTest, MenuItemsRunTheirHandlerAndShowAmpersandsAsTyped) {
  // The ampersand is part of the caption here: a renderer whose toolkit reads it as the mark of a
  // shortcut letter has to escape it.
  EXPECT_EQ(probe().Text("mnu_Save"), "Save & go");
  EXPECT_EQ(probe().Text("mnu_File"), "Файл");
  probe().Click("mnu_Save");
  EXPECT_THAT(runs_, ElementsAre("mnu_Save"));
  form_.Get<Control>("mnu_Save").SetEnabled(false);
  EXPECT_FALSE(probe().Enabled("mnu_Save"));
  form_.Get<Control>("mnu_Save").SetCaption("Сохранить");
  EXPECT_EQ(probe().Text("mnu_Save"), "Сохранить");
}

TEST_P(ViewCasesTest, ModelChangesFromCodeReachTheWidgets) {
  form_.Get<Control>("CheckBox1").SetCaption("Другое");
  form_.Get<Control>("Label2").SetVisible(false);
  form_.Get<Control>("GroupBox1").SetPlace({10, 6, 150, 90});
  // A value set from code is clamped at once, so 1000 shows without the box being left, unlike a
  // typed 5000.
  demo_.spin->SetValue(5000);
  EXPECT_EQ(probe().Text("CheckBox1"), "Другое");
  EXPECT_FALSE(probe().Shown("Label2"));
  EXPECT_EQ(probe().Place("GroupBox1").left, 1 + 4 + 10);
  // The button's own top within the group box is 20, so the box's new top of 6 puts it at 24 + 6 +
  // 20 = 50.
  EXPECT_EQ(probe().Place("RadioButton1").top, 24 + 6 + 20)
      << "a container's controls move with it";
  EXPECT_EQ(probe().Text("SpinEdit1"), "1000");
}

// A control shows its own font or, without one, its container's: a change
// of a container's font reaches only the controls that have none of their
// own, even one whose own font happened to be the container's before.
TEST_P(ViewCasesTest, ContainerFontReachesOnlyControlsWithoutTheirOwn) {
  // Colour is left out because the probe does not read it.
  const auto same = [](const controls::Font& a, const controls::Font& b) {
    return a.name == b.name && a.height == b.height && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline;
  };
  auto& group = form_.Get<Control>("GroupBox1");
  const controls::Font standard = group.font();
  // This makes the container's current font the button's own. A renderer that took equal fonts for
  // an inherited one would wrongly change the button when the group box changes.
  demo_.radio1->SetFont(standard);
  const controls::Font large{.name = "Times New Roman", .height = 17};
  group.SetFont(large);
  EXPECT_PRED2(same, probe().FontOf("RadioButton1"), standard);
  EXPECT_PRED2(same, probe().FontOf("RadioButton2"), large);
  EXPECT_PRED2(same, probe().FontOf("GroupBox1"), large);

  const controls::Font bold{.bold = true};
  // CheckBox1 finds no font nearer than the form's and turns bold. RadioButton2 stops at the group
  // box's font, and RadioButton1 at its own.
  form_.SetFont(bold);
  EXPECT_PRED2(same, probe().FontOf("CheckBox1"), bold);
  EXPECT_PRED2(same, probe().FontOf("RadioButton2"), large);
  EXPECT_PRED2(same, probe().FontOf("RadioButton1"), standard);
}

}  // namespace

// The base fixture has already shown the demo window by now. The dialog only gets its window here;
// it appears when btn_Start is clicked and ShowModal() runs.
ModalDialogTest::ModalDialogTest() {
  {
    const controls::Form::DesignScope design(dialog_);
    dialog_.SetCaption("Dialog");
    dialog_.SetPlace({0, 0, 200, 80});
    dialog_.SetBorder(controls::Border::kDialog);
    auto& name = dialog_.Add<controls::Edit>("Edit1", nullptr);
    name.SetPlace({8, 8, 184, 21});
    name.SetTabOrder(0);
    auto& other =
        dialog_.Add<controls::Button>("Button1", nullptr, Kind::kPushButton);
    other.SetPlace({8, 40, 50, 25});
    other.SetCaption("Другое");
    other.SetTabOrder(1);
    // Button1 has no modal result: it records its click and leaves the dialog open.
    other.SetOnClick([this] { dialog_runs_.push_back("Button1"); });
    auto& ok =
        AddPictureButton(dialog_, "OKButton", {62, 40, 60, 25}, "OK", "ok", 2);
    // The default button answers Enter and the cancel button answers Esc; their modal results are
    // what ShowModal() returns.
    ok.SetDefault(true);
    ok.SetModalResult(ModalResult::kOk);
    auto& cancel = AddPictureButton(dialog_, "CancelButton", {126, 40, 66, 25},
                                    "Отмена", "cancel", 3);
    cancel.SetCancel(true);
    cancel.SetModalResult(ModalResult::kCancel);
  }
  dialog_probe_ = GetParam().show(
      dialog_, [] {}, controls::FormRenderer::Pages::kShown);
  // The user's steps in the dialog wait for its loop.
  form_.Get<Control>("btn_Start").SetOnClick([this] {
    // The steps are queued before ShowModal() because that call does not return until the dialog
    // ends; its loop is what runs them.
    probe().Later([this] {
      main_enabled_while_shown_ = probe().Enabled("Demo");
      steps_(*dialog_probe_);
      // Steps that leave the dialog open would keep ShowModal() waiting for good. The failure is
      // recorded and the dialog ended, so that the test program goes on.
      if (dialog_.visible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog_.EndModal(ModalResult::kCancel);
      }
    });
    // Each run adds one result, so a case that opens the dialog several times can check them in
    // order.
    results_.push_back(dialog_.ShowModal());
  });
}

void ModalDialogTest::RunDialog(std::function<void(ViewProbe& dialog)> steps) {
  // The steps are kept in a member because the click handler, set once in the constructor, reads
  // them when the dialog's loop runs. They have to be stored before the click.
  steps_ = std::move(steps);
  probe().Click("btn_Start");
}

namespace {

TEST_P(ModalDialogTest, ModalWindowBlocksItsOwnerUntilAButtonEndsIt) {
  RunDialog([](ViewProbe& dialog) { dialog.Click("OKButton"); });
  EXPECT_THAT(results_, ElementsAre(ModalResult::kOk));
  // The flag starts as true, so false shows both that the queued action ran and that it found the
  // owner disabled.
  EXPECT_FALSE(main_enabled_while_shown_);
  EXPECT_TRUE(probe().Enabled("Demo"));
  EXPECT_FALSE(dialog_probe_->Shown("Dialog"));

  // The same dialog is opened again, so ending it must leave it fit for another run. The close box
  // counts as a cancel.
  RunDialog([](ViewProbe& dialog) { dialog.Click("CancelButton"); });
  RunDialog([](ViewProbe& dialog) { dialog.CloseBox(); });
  EXPECT_THAT(results_, ElementsAre(ModalResult::kOk, ModalResult::kCancel,
                                    ModalResult::kCancel));
}

TEST_P(ModalDialogTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  struct Row {
    const char* focused;
    Key key;
    ModalResult result;
    std::vector<std::string> runs;
  };
  // Enter in the edit box reaches the default OK button, while Enter on CancelButton gives
  // kCancel, since a focused button goes before the default one. Esc cancels even with the focus
  // on OKButton.
  const Row rows[] = {
      {"Edit1", Key::kEnter, ModalResult::kOk, {}},
      {"Edit1", Key::kEscape, ModalResult::kCancel, {}},
      {"OKButton", Key::kEscape, ModalResult::kCancel, {}},
      {"CancelButton", Key::kEnter, ModalResult::kCancel, {}},
      // Enter on a focused push button runs that button, not the default.
      {"Button1", Key::kEnter, ModalResult::kCancel, {"Button1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.focused);
    // The fixture lives through all rows, so the records of the row before are removed first.
    results_.clear();
    dialog_runs_.clear();
    RunDialog([&row](ViewProbe& dialog) {
      dialog.Focus(row.focused);
      dialog.Press(row.key);
      // A row that expects a run of Button1 still has its dialog open after Enter; Esc closes it,
      // which is why that row's result is kCancel.
      if (!row.runs.empty()) dialog.Press(Key::kEscape);
    });
    EXPECT_THAT(results_, ElementsAre(row.result));
    EXPECT_EQ(dialog_runs_, row.runs);
  }
}

}  // namespace

ListCasesTest::ListCasesTest() {
  {
    const controls::Form::DesignScope design(form_);
    form_.SetCaption("Выбор папки");
    form_.SetPlace({0, 0, 169, 253});
    auto& folders =
        form_.Add<controls::FolderList>("DirectoryListBox1", nullptr);
    folders.SetPlace({0, 2, 169, 191});
    folders.SetTabOrder(0);
    // The first text of each line is what the list shows; the second is the folder's full path.
    folders.SetItems({{"C:\\", "C:\\", 0, true},
                      {"Загрузки", "C:\\Загрузки", 1, true},
                      {"музыка", "C:\\Загрузки\\музыка", 2, false},
                      {"фото", "C:\\Загрузки\\фото", 2, false}},
                     1);
    // The handler notes the line's number, counted from 0, and changes nothing in the list.
    folders.SetOnOpen([this](std::size_t line) { opened_.push_back(line); });
    auto& drives = form_.Add<controls::DriveList>("DriveComboBox1", nullptr);
    drives.SetPlace({0, 198, 170, 22});
    drives.SetTabOrder(1);
    drives.SetItems({"c: [system]", "d: [data]"});
    // The first choice is made before the handler is set, so drive_changes_ starts the cases at 0.
    drives.SetSelected(0);
    drives.SetOnChange([this] { ++drive_changes_; });
    auto& accept = AddPictureButton(form_, "BitBtn1", {5, 225, 77, 25},
                                    "Принять", "ok", 2);
    accept.SetDefault(true);
    accept.SetOnClick([this] { ++accepted_; });
  }
  probe_ = GetParam().show(
      form_, [] {}, controls::FormRenderer::Pages::kShown);
  form_.Show();
}

namespace {

TEST_P(ListCasesTest, FolderListShowsTheLinesAndTheCurrentOneHighlighted) {
  EXPECT_THAT(probe_->Items("DirectoryListBox1"),
              ElementsAre("C:\\", "Загрузки", "музыка", "фото"));
  auto& folders = form_.Get<controls::FolderList>("DirectoryListBox1");
  probe_->PickItem("DirectoryListBox1", 3);
  EXPECT_EQ(folders.highlighted(), 3u) << "a click highlights";
  EXPECT_THAT(opened_, ::testing::IsEmpty()) << "and opens nothing";

  probe_->DoubleClickItem("DirectoryListBox1", 2);
  EXPECT_THAT(opened_, ElementsAre(2u));

  // Replacing the lines must drop the old four and leave the new one alone.
  folders.SetItems({{"D:\\", "D:\\", 0, true}}, 0);
  EXPECT_THAT(probe_->Items("DirectoryListBox1"), ElementsAre("D:\\"));
}

// Enter in either list presses the default button; only a double click
// opens a folder.
TEST_P(ListCasesTest, EnterInTheListsPressesTheDefaultButton) {
  // A folder is highlighted first, so that Enter would have something to open if it were wrongly
  // taken as a double click.
  probe_->PickItem("DirectoryListBox1", 3);
  for (const char* list : {"DirectoryListBox1", "DriveComboBox1"}) {
    SCOPED_TRACE(list);
    probe_->Focus(list);
    probe_->Press(Key::kEnter);
  }
  // One Enter in each of the two lists makes two presses of the default button.
  EXPECT_EQ(accepted_, 2);
  EXPECT_THAT(opened_, ::testing::IsEmpty());
  EXPECT_EQ(drive_changes_, 0);
}

TEST_P(ListCasesTest, DriveListOffersItsItemsAndTellsTheChoice) {
  EXPECT_THAT(probe_->Items("DriveComboBox1"),
              ElementsAre("c: [system]", "d: [data]"));
  EXPECT_EQ(probe_->Text("DriveComboBox1"), "c: [system]");
  probe_->PickItem("DriveComboBox1", 1);
  EXPECT_EQ(form_.Get<controls::DriveList>("DriveComboBox1").selected(), 1u);
  // The user's choice is told once. The later change from code shows in the box but leaves the
  // count at 1.
  EXPECT_EQ(drive_changes_, 1);
  EXPECT_EQ(probe_->Text("DriveComboBox1"), "d: [data]");

  form_.Get<controls::DriveList>("DriveComboBox1").SetSelected(0);
  EXPECT_EQ(probe_->Text("DriveComboBox1"), "c: [system]");
  EXPECT_EQ(drive_changes_, 1) << "a choice from code tells nothing";
}

}  // namespace

// GoogleTest puts this text into the test's name, so a renderer's name must be unique within its
// instantiation and made of ASCII letters and digits, as "Win32" is; a space or hyphen is not
// accepted.
std::string RendererName(const ::testing::TestParamInfo<Renderer>& info) {
  return info.param.name;
}

}  // namespace korvel::testing
