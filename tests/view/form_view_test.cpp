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
#include <QScreen>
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
#include "main_window_cases.h"
#include "qt_probe.h"
#include "view/look.h"
#include "view_cases.h"

namespace korvel::view {
namespace {

using controls::Control;
using controls::Kind;
using controls::Place;
using ::testing::ElementsAre;

// Expected value of clActiveBorder, written out here because, unlike the other two colours tested,
// it is not taken from the palette.
const QColor kActiveBorder(0xD4, 0xD0, 0xC8);

using testing::ListCasesTest;
using testing::ModalDialogTest;
using testing::ShownPagesTest;
using testing::ViewCasesTest;
// The parameter that runs the shared suites against Qt; its name also serves the test names
// through RendererName.
const testing::Renderer kQt{"Qt", &testing::ShowWithQt};

// The demo window of demo_form.h, shown by the Qt renderer.
class FormViewTest : public ::testing::Test {
 protected:
  // The order matters: the controls are laid out first, the view is then attached to the finished
  // form, and only after Show is the window taken and waited for. Tests that type or check focus
  // need it active.
  FormViewTest() {
    {
      // Lives only for the inner block, so design mode has ended before the view is made.
      const controls::Form::DesignScope design(form_);
      BuildDemoForm();
    }
    // Every page's widgets, which these tests find by name.
    view_ = std::make_unique<FormView>(
        form_, FormView::Options{.beep = [this] { ++beeps_; },
                                 .pages = FormView::Pages::kEvery});
    form_.Show();
    window_ = &view_->window();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
  }

  void BuildDemoForm() {
    const testing::DemoControls demo = testing::LayOutDemoForm(form_, runs_);
    box_ = demo.box;
    spin_ = demo.spin;
    combo_ = demo.combo;
  }

  // Finds a widget by name and type. A widget of the right name but another type counts as
  // missing. The failure is not fatal, so the caller still gets the null pointer back.
  template <class W = QWidget>
  W* Widget(const char* name) const {
    auto* widget = window_->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Types into the spin box as a user does after selecting its text.
  void TypeIntoSpin(const char* text) {
    box_->SetChecked(true);
    auto* spin = Widget<QAbstractSpinBox>("SpinEdit1");
    spin->setFocus();
    // With everything selected, the first key replaces the old text, so "5000" is what the box
    // holds and not an addition to its former number.
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String(text));
  }

  // Declared before view_ and therefore destroyed after it, as the view holds on to the form it
  // shows.
  controls::Form form_{"Demo"};
  // This pointer and the next two are set by BuildDemoForm and refer to controls of form_.
  controls::CheckBox* box_;
  controls::SpinEdit* spin_;
  controls::ComboBox* combo_;
  std::unique_ptr<FormView> view_;
  QWidget* window_ = nullptr;
  std::vector<std::string> runs_;
  int beeps_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Qt, ViewCasesTest, ::testing::Values(kQt),
                         testing::RendererName);
INSTANTIATE_TEST_SUITE_P(Qt, ModalDialogTest, ::testing::Values(kQt),
                         testing::RendererName);
INSTANTIATE_TEST_SUITE_P(Qt, ListCasesTest, ::testing::Values(kQt),
                         testing::RendererName);
INSTANTIATE_TEST_SUITE_P(Qt, ShownPagesTest, ::testing::Values(kQt),
                         testing::RendererName);

// The cases every renderer passes find the widgets by the controls' names;
// the renderer finds them by the controls themselves.
TEST_F(FormViewTest, EveryControlIsAWidgetOrActionNamedAfterIt) {
  for (const auto& control : form_.controls()) {
    SCOPED_TRACE(control->name());
    const QString name = QString::fromStdString(control->name());
    // Menu items are actions, not widgets, so they are only looked up by name and skip the widget
    // mapping below.
    if (control->kind() == Kind::kMenuItem) {
      EXPECT_NE(window_->findChild<QAction*>(name), nullptr);
      continue;
    }
    QWidget* widget = window_->findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr);
    // Checks the mapping in both directions: control to widget, and widget back to the same
    // control.
    EXPECT_EQ(widget, view_->WidgetOf(*control));
    EXPECT_EQ(view_->ControlOf(widget), control.get());
  }
  // Without a focus policy, clicking the button leaves the keyboard focus where it was.
  EXPECT_EQ(Widget<QToolButton>("SpeedButton1")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Widget("Label4")->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormViewTest, ColourNamesAreTheBaseTheBorderGreyAndTheButtonFace) {
  const auto probe = testing::ProbeOf(*view_);
  const QPalette palette = QApplication::palette();
  // QColor::rgb() carries alpha in its top byte, which the mask removes: 0xFFD4D0C8 becomes
  // 0xD4D0C8, the form the probe reports.
  EXPECT_EQ(probe->ColourOf(controls::Colour::clWindow),
            palette.color(QPalette::Active, QPalette::Base).rgb() & 0xFFFFFFu);
  EXPECT_EQ(probe->ColourOf(controls::Colour::clActiveBorder),
            kActiveBorder.rgb() & 0xFFFFFFu);
  EXPECT_EQ(
      probe->ColourOf(controls::Colour::clBtnFace),
      palette.color(QPalette::Active, QPalette::Button).rgb() & 0xFFFFFFu);
}

TEST_F(FormViewTest, MenuItemsHaveNoShortcutAndShowAmpersandsAsTyped) {
  auto* save = window_->findChild<QAction*>(QStringLiteral("mnu_Save"));
  ASSERT_NE(save, nullptr);
  // Qt reads a single & in an action's text as a mnemonic mark and && as a plain ampersand, so the
  // user sees "Save & go".
  EXPECT_EQ(save->text(), QLatin1String("Save && go"));
  EXPECT_TRUE(save->shortcut().isEmpty());
}

TEST_F(FormViewTest, NotebookShowsTheModelsPageAsItsCurrentTab) {
  auto* notebook = Widget<QTabWidget>("TabbedNotebook1");
  auto& model = form_.Get<controls::TabbedNotebook>("TabbedNotebook1");
  // Goes to the second page and back, so a tab that merely stayed where it started would fail one
  // of the two checks.
  model.SetPageIndex(1);
  EXPECT_EQ(notebook->currentIndex(), 1);
  model.SetPageIndex(0);
  EXPECT_EQ(notebook->currentIndex(), 0);
}

TEST_F(FormViewTest, WindowIsTheFormsClientAreaBelowTheMenuBar) {
  auto* bar = Widget<QMenuBar>("MainMenu1");
  EXPECT_EQ(window_->windowTitle(), QLatin1String("Demo & window"));
  // The form's 320 by 220 leaves out the menu bar, so the window is taller by the bar's height: a
  // bar of 22 pixels would give 242. Controls shift down by the same amount, as the UrlEdit check
  // shows.
  EXPECT_EQ(window_->size(), QSize(320, 220 + bar->height()));
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "fixed size";
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(Widget("UrlEdit")->mapTo(window_, QPoint(0, 0)),
            QPoint(40, 155 + bar->height()));
  EXPECT_EQ(window_->pos(), QPoint(50, 40));
}

TEST_F(FormViewTest, WindowFollowsTheFormsPositionAndTellsItWhenMoved) {
  // MoveTo takes top before left while QPoint takes x before y, so (100, 120) here is QPoint(120,
  // 100) below.
  form_.MoveTo(100, 120);
  EXPECT_EQ(window_->pos(), QPoint(120, 100));
  window_->move(200, 150);
  EXPECT_EQ(form_.top(), 150);
  EXPECT_EQ(form_.left(), 200);
}

// Minimising and restoring leave the form's place alone: it is the place
// the window is restored to, which a close while minimised stores.
TEST_F(FormViewTest, MinimisedWindowKeepsThePlaceItIsRestoredTo) {
  form_.MoveTo(100, 120);
  window_->showMinimized();
  // Has to come after minimising: this move must not reach the form, or its top would become 676
  // and its left 0.
  window_->move(0, 676);
  EXPECT_EQ(form_.top(), 100);
  EXPECT_EQ(form_.left(), 120);
}

// A place whose caption would stand on no screen (a screen unplugged since
// the last run) is brought onto the nearest one when the window opens; one
// whose caption shows stays as it is.
TEST(FormViewPlaceTest, CaptionOffEveryScreenIsBroughtBackAtTheFirstShow) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Row {
    // Where the form is put, and below it where the frame must end up; -1 stands for the far edge
    // of the screen.
    int top, left;
    int shown_top, shown_left;
  };
  // In order: far off both ways, below, above, to the right, and partly off to the left. With a
  // screen starting at 0, the last window is 200 wide at -150, so 50 pixels of its caption still
  // show and it must not move.
  const Row rows[] = {
      {-32000, -32000, area.top(), area.left()},
      {area.bottom() + 500, 100, -1, 100},
      {-300, 100, area.top(), 100},
      {100, area.right() + 50, 100, -1},
      {100, -150, 100, -150},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.top) + "," + std::to_string(row.left));
    controls::Form form("Placed");
    form.SetPlace({0, 0, 200, 100});
    form.MoveTo(row.top, row.left);
    // Nothing is built yet at this point, so the place is corrected during the Show that follows.
    FormView view(form, {.build_when_shown = true});
    form.Show();
    const QRect frame = view.window().frameGeometry();
    // -1: as far in as the window fits, give or take its frame.
    if (row.shown_top == -1) {
      // The frame's thickness depends on the platform, hence the tolerance of 8 pixels instead of
      // an exact edge.
      EXPECT_NEAR(frame.bottom(), area.bottom(), 8);
    } else {
      EXPECT_EQ(frame.top(), row.shown_top);
    }
    if (row.shown_left == -1) {
      EXPECT_NEAR(frame.right(), area.right(), 8);
    } else {
      EXPECT_EQ(frame.left(), row.shown_left);
    }
    // The corrected place must be written back to the model too, not just applied to the window.
    EXPECT_EQ(form.top(), frame.top());
    EXPECT_EQ(form.left(), frame.left());
    form.Hide();
  }
}

TEST_F(FormViewTest, AltForTheMenuBarDoesNotLeaveTheSpinBox) {
  // The test means something only under a style where Alt moves the focus to the menu bar, so it
  // stops here under any other.
  ASSERT_TRUE(QApplication::style()->styleHint(
      QStyle::SH_MenuBar_AltKeyNavigation, nullptr, window_));
  TypeIntoSpin("5000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
  EXPECT_EQ(QApplication::focusWidget(), Widget("MainMenu1"))
      << "the menu bar's keyboard mode";
  // Unchanged text shows that the focus change alone did not count as leaving the box, which would
  // have clamped the number.
  EXPECT_EQ(spin_->text(), "5000");
  // Escape ends the menu bar's keyboard mode and hands the focus back to the spin box.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), Widget("SpinEdit1"));
  EXPECT_EQ(spin_->Value(), 5000) << "the box was not left, so not clamped";
}

// Qt's line edits stop at 32767 characters unless told otherwise; a text
// from the settings file may be longer and must stay whole when typed on.
TEST_F(FormViewTest, TextsOfAnyLengthAreShownAndKeptWhole) {
  // Longer than 32767, so a limit left at Qt's default would cut the text and fail the size check.
  const std::string long_text(40000, 'a');
  struct Row {
    const char* name;
    // The line edit that takes the keys; for the combo box it is the editor inside it. `set` and
    // `get` go through the model, so each row tests both directions.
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
  // Done before any row asks for the focus, because a widget on a page that is not current is
  // hidden and can't take it.
  form_.Get<controls::TabbedNotebook>("TabbedNotebook1").SetPageIndex(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.set(long_text);
    EXPECT_EQ(row.line->text().size(), 40000);
    row.line->setFocus();
    // Puts the cursor at the end without selecting; with a selection the key would replace text.
    // The b then makes 40001 characters.
    row.line->end(false);
    QTest::keyClick(row.line, Qt::Key_B);
    EXPECT_EQ(row.get(), long_text + "b");
  }
}

TEST_F(FormViewTest, PictureButtonShowsAGreyPictureWhileDisabled) {
  const QIcon icon = Widget<QPushButton>("BitBtn1")->icon();
  const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
  ASSERT_FALSE(normal.isNull());
  // A point on the arrow, whose strong red and weak green show that the normal picture is in
  // colour. At the same point the disabled one must have three equal channels, which is what makes
  // a grey.
  const QColor arrow = normal.pixelColor(3, 8);
  EXPECT_GT(arrow.red(), 150);
  EXPECT_LT(arrow.green(), 100);
  const QColor grey = disabled.pixelColor(3, 8);
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
}

// A window that may never open is built only when its form is first shown,
// as the model is by then, and follows the model from there.
TEST(FormViewBuiltWhenShownTest, BuildsOnFirstShowAsTheModelIsThen) {
  controls::Form form("Later");
  form.SetPlace({0, 0, 200, 80});
  auto& edit = form.Add<controls::Edit>("Edit1", nullptr);
  edit.SetPlace({10, 10, 120, 20});
  const FormView view(form, {.build_when_shown = true});
  // Before the first show there is no widget to give: WidgetOf answers null, while window(), which
  // returns a reference, throws.
  EXPECT_EQ(view.WidgetOf(edit), nullptr);
  EXPECT_THROW(view.window(), std::logic_error);

  // These changes find no widgets to update, so they can appear only if the later build reads the
  // model's current state.
  form.SetCaption("Shown at last");
  edit.SetText("set while hidden");
  form.Show();
  QWidget& window = view.window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QLatin1String("Shown at last"));
  auto* line = qobject_cast<QLineEdit*>(view.WidgetOf(edit));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QLatin1String("set while hidden"));

  // From here the widgets exist and a change in the model must reach them at once, with no further
  // Show.
  edit.SetText("set while shown");
  EXPECT_EQ(line->text(), QLatin1String("set while shown"));
  form.Hide();
  EXPECT_FALSE(window.isVisible());
  form.Show();
  // The same address after hiding and showing again means the window was reused, so pointers to
  // its widgets stay good across a Hide.
  EXPECT_EQ(&view.window(), &window) << "built once";
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace korvel::view
