// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/form_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/notebook.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "demo_form.h"
#include "view/look.h"

namespace korvel::view {
namespace {

using controls::Control;
using controls::Kind;
using controls::Place;
using ::testing::ElementsAre;

const QColor kActiveBorder(0xD4, 0xD0, 0xC8);

// The demo window of demo_form.h, shown by the Qt renderer.
class FormViewTest : public ::testing::Test {
 protected:
  FormViewTest() {
    {
      const controls::Form::DesignScope design(form_);
      BuildDemoForm();
    }
    view_ = std::make_unique<FormView>(
        form_, FormView::Options{.beep = [this] { ++beeps_; }});
    form_.Show();
    window_ = &view_->window();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
  }

  void BuildDemoForm() {
    const testing::DemoControls demo = testing::LayOutDemoForm(form_, runs_);
    radio1_ = demo.radio1;
    radio2_ = demo.radio2;
    box_ = demo.box;
    spin_ = demo.spin;
    combo_ = demo.combo;
  }

  template <class W = QWidget>
  W* Widget(const char* name) const {
    auto* widget = window_->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QLineEdit* SpinText() const {
    return Widget<QAbstractSpinBox>("SpinEdit1")->findChild<QLineEdit*>();
  }

  // Types into the spin box as a user does after selecting its text.
  void TypeIntoSpin(const char* text) {
    box_->SetChecked(true);
    auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String(text));
  }

  controls::Form form_{"Demo"};
  controls::RadioButton* radio1_;
  controls::RadioButton* radio2_;
  controls::CheckBox* box_;
  controls::SpinEdit* spin_;
  controls::ComboBox* combo_;
  std::unique_ptr<FormView> view_;
  QWidget* window_ = nullptr;
  std::vector<std::string> runs_;
  int beeps_ = 0;
};

TEST_F(FormViewTest, EveryControlHasAWidgetWithItsNamePlaceAndState) {
  for (const auto& control : form_.controls()) {
    SCOPED_TRACE(control->name());
    const QString name = QString::fromStdString(control->name());
    if (control->kind() == Kind::kMenuItem) {
      EXPECT_NE(window_->findChild<QAction*>(name), nullptr);
      continue;
    }
    QWidget* widget = window_->findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget, view_->WidgetOf(*control));
    EXPECT_EQ(widget->testAttribute(Qt::WA_Disabled), !control->enabled());
    if (control->kind() == Kind::kPage || control->kind() == Kind::kMainMenu) {
      continue;
    }
    const Place& place = control->place();
    EXPECT_EQ(widget->pos(), QPoint(place.left, place.top));
    EXPECT_EQ(widget->height(), place.height);
    EXPECT_GE(widget->width(), place.width) << "a caption may widen it";
  }
  EXPECT_TRUE(Widget<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>("RadioButton2")->isChecked());
  EXPECT_EQ(SpinText()->text(), QLatin1String("300"));
  EXPECT_EQ(Widget<QLineEdit>("MaskEdit1")->text(),
            QLatin1String("user@example.org"));
  EXPECT_EQ(Widget<QComboBox>("UrlEdit")->currentText(),
            QLatin1String("http://"));
  EXPECT_EQ(Widget<QComboBox>("UrlEdit")->count(), 2);
}

TEST_F(FormViewTest, WindowIsTheFormsClientAreaBelowTheMenuBar) {
  auto* bar = Widget<QMenuBar>("MainMenu1");
  EXPECT_EQ(window_->windowTitle(), QLatin1String("Demo & window"));
  EXPECT_EQ(window_->size(), QSize(320, 220 + bar->height()));
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "fixed size";
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(Widget("UrlEdit")->mapTo(window_, QPoint(0, 0)),
            QPoint(40, 155 + bar->height()));
  EXPECT_EQ(window_->pos(), QPoint(50, 40));
}

TEST_F(FormViewTest, WindowFollowsTheFormsPositionAndTellsItWhenMoved) {
  form_.MoveTo(100, 120);
  EXPECT_EQ(window_->pos(), QPoint(120, 100));
  window_->move(200, 150);
  EXPECT_EQ(form_.top(), 150);
  EXPECT_EQ(form_.left(), 200);
}

TEST_F(FormViewTest, CloseBoxAsksTheFormsCloseQuery) {
  bool agree = false;
  form_.SetCloseQuery([&] { return agree; });
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(form_.visible());
  agree = true;
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(form_.visible());
}

TEST_F(FormViewTest, ClickOnCheckBoxRunsItsRuleAndTheGreyedSpinFollows) {
  auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
  EXPECT_FALSE(spin->isEnabled());
  EXPECT_EQ(spin->palette().color(QPalette::Disabled, QPalette::Base),
            kActiveBorder);

  QTest::mouseClick(Widget("CheckBox1"), Qt::LeftButton);
  EXPECT_TRUE(box_->checked());
  EXPECT_TRUE(Widget<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_TRUE(spin->isEnabled());
  EXPECT_EQ(spin->palette().color(QPalette::Active, QPalette::Base),
            QApplication::palette().color(QPalette::Active, QPalette::Base));

  QTest::mouseClick(Widget("CheckBox1"), Qt::LeftButton);
  EXPECT_FALSE(box_->checked());
  EXPECT_FALSE(Widget<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_FALSE(spin->isEnabled());
  EXPECT_EQ(spin->palette().color(QPalette::Disabled, QPalette::Base),
            kActiveBorder);
  EXPECT_THAT(runs_, ElementsAre("CheckBox1", "CheckBox1"));
}

TEST_F(FormViewTest, CheckBoxSetFromCodeShowsTheNewState) {
  box_->SetChecked(true);
  EXPECT_TRUE(Widget<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_TRUE(Widget("SpinEdit1")->isEnabled());
}

TEST_F(FormViewTest, RadioButtonsExcludeEachOtherThroughTheModel) {
  QTest::mouseClick(Widget("RadioButton2"), Qt::LeftButton);
  EXPECT_TRUE(radio2_->checked());
  EXPECT_FALSE(radio1_->checked());
  EXPECT_TRUE(Widget<QRadioButton>("RadioButton2")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>("RadioButton1")->isChecked());

  QTest::mouseClick(Widget("RadioButton2"), Qt::LeftButton);
  EXPECT_TRUE(Widget<QRadioButton>("RadioButton2")->isChecked());

  radio2_->SetChecked(false);  // from code: touches that button only
  EXPECT_FALSE(Widget<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>("RadioButton2")->isChecked());
  EXPECT_THAT(runs_, ElementsAre("RadioButton2"));
}

TEST_F(FormViewTest, SpinBoxRefusesOtherCharactersWithABeep) {
  struct Row {
    const char* typed;
    bool accepted;
  };
  const Row rows[] = {{"a", false}, {" ", false}, {"Я", false}, {"7", true},
                      {"-", true},  {"+", true},  {".", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    spin_->SetValue(300);
    box_->SetChecked(true);
    auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
    spin->setFocus();
    SpinText()->end(false);
    const int beeps = beeps_;
    // Through the key's text, as a keyboard layout with that letter types it.
    QTest::sendKeyEvent(QTest::Click, spin, Qt::Key_unknown,
                        QString::fromUtf8(row.typed), Qt::NoModifier);
    const std::string expected =
        row.accepted ? std::string("300") + row.typed : "300";
    EXPECT_EQ(spin_->text(), expected);
    EXPECT_EQ(SpinText()->text().toStdString(), expected);
    EXPECT_EQ(beeps_ - beeps, row.accepted ? 0 : 1);
  }
}

TEST_F(FormViewTest, SpinBoxRefusesEnterWithABeepAndKeepsBackspace) {
  TypeIntoSpin("42");
  auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(beeps_, 1);
  QTest::keyClick(spin, Qt::Key_Backspace);
  EXPECT_EQ(spin_->text(), "4");
  EXPECT_EQ(beeps_, 1);
}

TEST_F(FormViewTest, OutOfRangeNumberStaysUntilTheSpinBoxIsLeft) {
  TypeIntoSpin("5000");
  EXPECT_EQ(spin_->text(), "5000");
  EXPECT_EQ(spin_->Value(), 5000);
  EXPECT_EQ(SpinText()->text(), QLatin1String("5000"));

  QTest::keyClick(window_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(spin_->text(), "1000");
  EXPECT_EQ(SpinText()->text(), QLatin1String("1000"));
}

TEST_F(FormViewTest, AltForTheMenuBarDoesNotLeaveTheSpinBox) {
  ASSERT_TRUE(QApplication::style()->styleHint(
      QStyle::SH_MenuBar_AltKeyNavigation, nullptr, window_));
  TypeIntoSpin("5000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
  EXPECT_EQ(QApplication::focusWidget(), Widget("MainMenu1"))
      << "the menu bar's keyboard mode";
  EXPECT_EQ(spin_->text(), "5000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), Widget("SpinEdit1"));
  EXPECT_EQ(spin_->Value(), 5000) << "the box was not left, so not clamped";
}

TEST_F(FormViewTest, EmptiedSpinBoxStaysEmptyAndReadsItsMinimum) {
  TypeIntoSpin("");
  QTest::keyClick(Widget("SpinEdit1"), Qt::Key_Delete);
  EXPECT_EQ(spin_->text(), "");
  EXPECT_EQ(spin_->Value(), 1);
  Widget("CheckBox1")->setFocus();
  EXPECT_EQ(SpinText()->text(), QString());
}

TEST_F(FormViewTest, ArrowKeysStepTheSpinBoxByOneWithinItsRange) {
  TypeIntoSpin("999");
  auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin_->text(), "1000");
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin_->text(), "1000");
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(SpinText()->text(), QLatin1String("999"));
  QTest::keyClick(spin, Qt::Key_PageDown);
  EXPECT_EQ(spin_->text(), "999");
}

TEST_F(FormViewTest, FlatButtonLeavesTheFocusInTheSpinBox) {
  TypeIntoSpin("5000");
  runs_.clear();
  QTest::mouseClick(Widget("SpeedButton1"), Qt::LeftButton);
  EXPECT_THAT(runs_, ElementsAre("SpeedButton1"));
  EXPECT_EQ(QApplication::focusWidget(), Widget("SpinEdit1"));
  EXPECT_EQ(spin_->Value(), 5000) << "the box was not left, so not clamped";
}

TEST_F(FormViewTest, TabOrderFollowsTheModelsOrderContainerByContainer) {
  Widget("TabbedNotebook1")->setFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    // The line edit inside a spin box, the tab bar of a notebook.
    while (focus && (focus->objectName().isEmpty() ||
                     focus->objectName().startsWith(QLatin1String("qt_")))) {
      focus = focus->parentWidget();
    }
    visited.push_back(focus ? focus->objectName().toStdString() : "");
  }
  EXPECT_THAT(visited, ElementsAre("CheckBox1", "RadioButton2", "RadioButton1",
                                   "btn_Start", "UrlEdit", "BitBtn1",
                                   "TabbedNotebook1", "CheckBox1"))
      << "the disabled spin box is passed over";
}

TEST_F(FormViewTest, PickingAComboEntryFillsTheText) {
  auto* combo = Widget<QComboBox>("UrlEdit");
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(combo_->text(), "http://two/");
  EXPECT_EQ(combo->currentText(), QLatin1String("http://two/"));
}

TEST_F(FormViewTest, TypingIntoTheComboSetsTheTextAndNewItemsKeepIt) {
  auto* combo = Widget<QComboBox>("UrlEdit");
  combo->setFocus();
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo, QLatin1String("ftp://h"));
  EXPECT_EQ(combo_->text(), "ftp://h");
  combo_->SetItems({"http://three/"});
  EXPECT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->currentText(), QLatin1String("ftp://h"));
  combo_->SetText("http://set/");
  EXPECT_EQ(combo->currentText(), QLatin1String("http://set/"));
}

// Qt's line edits stop at 32767 characters unless told otherwise; a text
// from the settings file may be longer and must stay whole when typed on.
TEST_F(FormViewTest, TextsOfAnyLengthAreShownAndKeptWhole) {
  const std::string long_text(40000, 'a');
  struct Row {
    const char* name;
    QLineEdit* line;
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
  };
  auto& password = form_.Get<controls::Edit>("MaskEdit1");
  const Row rows[] = {
      {"UrlEdit", Widget<QComboBox>("UrlEdit")->lineEdit(),
       [this](const std::string& text) { combo_->SetText(text); },
       [this] { return combo_->text(); }},
      {"MaskEdit1", Widget<QLineEdit>("MaskEdit1"),
       [&](const std::string& text) { password.SetText(text); },
       [&] { return password.text(); }},
  };
  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.set(long_text);
    EXPECT_EQ(row.line->text().size(), 40000);
    row.line->setFocus();
    row.line->end(false);
    QTest::keyClick(row.line, Qt::Key_B);
    EXPECT_EQ(row.get(), long_text + "b");
  }
}

TEST_F(FormViewTest, PasswordIsMaskedOnScreenOnly) {
  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(1);
  auto* edit = Widget<QLineEdit>("MaskEdit1");
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QLatin1String("s3cret"));
  EXPECT_EQ(form_.Get<controls::Edit>("MaskEdit1").text(), "s3cret");
}

TEST_F(FormViewTest, PagesStartInsideTheNotebookAndOnlyTheShownOneIsVisible) {
  auto* notebook = Widget<QTabWidget>("TabbedNotebook1");
  EXPECT_EQ(Widget("TabPage1")->geometry().topLeft(), QPoint(4, 24));
  EXPECT_EQ(notebook->tabText(1), QLatin1String("HTTP, FTP"));
  EXPECT_TRUE(Widget("CheckBox1")->isVisible());
  EXPECT_FALSE(Widget("MaskEdit1")->isVisible());

  QTest::mouseClick(notebook->tabBar(), Qt::LeftButton, {},
                    notebook->tabBar()->tabRect(1).center());
  EXPECT_EQ(form_.Get<controls::TabbedNotebook>("TabbedNotebook1").page_index(),
            1u);
  EXPECT_FALSE(Widget("CheckBox1")->isVisible());
  EXPECT_TRUE(Widget("MaskEdit1")->isVisible());

  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(0);
  EXPECT_EQ(notebook->currentIndex(), 0);
  EXPECT_TRUE(Widget("CheckBox1")->isVisible());
}

TEST_F(FormViewTest, TooltipsFollowTheHintSwitchButAnOwnSwitch) {
  EXPECT_EQ(Widget("UrlEdit")->toolTip(),
            QString::fromUtf8("Адрес файла для скачивания"));
  EXPECT_EQ(Widget("Label4")->toolTip(),
            QLatin1String("first line\nsecond line"));

  form_.SetShowHint(false);
  EXPECT_EQ(Widget("UrlEdit")->toolTip(), QString());
  EXPECT_EQ(Widget("Label4")->toolTip(),
            QLatin1String("first line\nsecond line"));

  form_.Get<Control>("CheckBox1").SetHint("set while off");
  EXPECT_EQ(Widget("CheckBox1")->toolTip(), QString());
  form_.SetShowHint(true);
  EXPECT_EQ(Widget("CheckBox1")->toolTip(), QLatin1String("set while off"));
}

TEST_F(FormViewTest, ButtonsRunTheirHandlerByMouseSpaceAndEnter) {
  auto* bar = Widget<QPushButton>("btn_Start");
  QTest::mouseClick(bar, Qt::LeftButton);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Space);
  QTest::keyClick(bar, Qt::Key_Return);
  EXPECT_THAT(runs_, ElementsAre("btn_Start", "btn_Start", "btn_Start"));
  EXPECT_EQ(Widget<QToolButton>("SpeedButton1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(FormViewTest, PictureButtonShowsAGreyPictureWhileDisabled) {
  const QIcon icon = Widget<QPushButton>("BitBtn1")->icon();
  const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
  ASSERT_FALSE(normal.isNull());
  const QColor arrow = normal.pixelColor(3, 8);
  EXPECT_GT(arrow.red(), 150);
  EXPECT_LT(arrow.green(), 100);
  const QColor grey = disabled.pixelColor(3, 8);
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
}

TEST_F(FormViewTest, LabelClickRunsItsHandlerAndALinkShowsTheHand) {
  QTest::mouseClick(Widget("Label4"), Qt::LeftButton);
  EXPECT_THAT(runs_, ElementsAre("Label4"));
  EXPECT_EQ(Widget("Label2")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Widget("Label4")->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormViewTest, MenuItemsRunTheirHandlerAndShowAmpersandsAsTyped) {
  auto* save = window_->findChild<QAction*>(QStringLiteral("mnu_Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QLatin1String("Save && go"));
  EXPECT_TRUE(save->shortcut().isEmpty());
  auto* file = window_->findChild<QMenu*>(QStringLiteral("mnu_File"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), QString::fromUtf8("Файл"));
  save->trigger();
  EXPECT_THAT(runs_, ElementsAre("mnu_Save"));
  form_.Get<Control>("mnu_Save").SetEnabled(false);
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(FormViewTest, ModelChangesFromCodeReachTheWidgets) {
  form_.Get<Control>("CheckBox1").SetCaption("Другое");
  form_.Get<Control>("Label2").SetVisible(false);
  form_.Get<Control>("GroupBox1").SetPlace({10, 6, 150, 90});
  spin_->SetValue(5000);
  EXPECT_EQ(Widget<QCheckBox>("CheckBox1")->text(),
            QString::fromUtf8("Другое"));
  EXPECT_FALSE(Widget("Label2")->isVisible());
  EXPECT_EQ(Widget("GroupBox1")->pos(), QPoint(10, 6));
  EXPECT_EQ(SpinText()->text(), QLatin1String("1000"));
}

// A control shows its own font or, without one, its container's: a change
// of a container's font reaches only the controls that have none of their
// own, even one whose own font happened to be the container's before.
TEST_F(FormViewTest, ContainerFontReachesOnlyControlsWithoutTheirOwn) {
  auto& group = form_.Get<Control>("GroupBox1");
  const controls::Font standard = group.font();
  radio1_->SetFont(standard);
  const controls::Font large{.name = "Times New Roman", .height = 17};
  group.SetFont(large);
  EXPECT_EQ(Widget("RadioButton1")->font(), ToQFont(standard));
  EXPECT_EQ(Widget("RadioButton2")->font(), ToQFont(large));
  EXPECT_EQ(Widget("GroupBox1")->font(), ToQFont(large));

  const controls::Font bold{.bold = true};
  form_.SetFont(bold);
  EXPECT_EQ(Widget("CheckBox1")->font(), ToQFont(bold));
  EXPECT_EQ(Widget("RadioButton2")->font(), ToQFont(large));
  EXPECT_EQ(Widget("RadioButton1")->font(), ToQFont(standard));
}

// A window that may never open is built only when its form is first shown,
// as the model is by then, and follows the model from there.
TEST(FormViewBuiltWhenShownTest, BuildsOnFirstShowAsTheModelIsThen) {
  controls::Form form("Later");
  form.SetPlace({0, 0, 200, 80});
  auto& edit = form.Add<controls::Edit>("Edit1", nullptr);
  edit.SetPlace({10, 10, 120, 20});
  const FormView view(form, {.build_when_shown = true});
  EXPECT_EQ(view.WidgetOf(edit), nullptr);
  EXPECT_THROW(view.window(), std::logic_error);

  form.SetCaption("Shown at last");
  edit.SetText("set while hidden");
  form.Show();
  QWidget& window = view.window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QLatin1String("Shown at last"));
  auto* line = qobject_cast<QLineEdit*>(view.WidgetOf(edit));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QLatin1String("set while hidden"));

  edit.SetText("set while shown");
  EXPECT_EQ(line->text(), QLatin1String("set while shown"));
  form.Hide();
  EXPECT_FALSE(window.isVisible());
  form.Show();
  EXPECT_EQ(&view.window(), &window) << "built once";
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace korvel::view
