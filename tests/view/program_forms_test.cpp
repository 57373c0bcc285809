// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own windows as the renderer draws them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ui/about_box.h"
#include "ui/folder_chooser.h"
#include "ui/main_window.h"
#include "view/form_view.h"

namespace korvel::view {
namespace {

// Acts on the named window as soon as it is shown, from the event loop that
// shows it. The window need not exist yet.
class WhenShown : public QObject {
 public:
  using Act = std::function<void(QWidget& window)>;

  WhenShown(const char* window, Act act) : window_(window), act_(act) {
    QApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && !posted_ && widget &&
        widget->isWindow() && widget->objectName() == QLatin1String(window_)) {
      posted_ = true;
      QMetaObject::invokeMethod(
          widget, [this, widget] { act_(*widget); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  const char* window_;
  Act act_;
  bool posted_ = false;
};

WhenShown::Act Click(const char* button) {
  return [button](QWidget& window) {
    QTest::mouseClick(window.findChild<QWidget*>(QLatin1String(button)),
                      Qt::LeftButton);
  };
}

// The program builds the folder chooser and the about box only when they
// are first shown; both ways of building must behave alike.
class BuiltNowOrWhenShown : public ::testing::TestWithParam<bool> {
 protected:
  FormView::Options Options() const { return {.build_when_shown = GetParam()}; }
};

std::string BuildName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WhenShown" : "Now";
}

// A caption wider than its place widens its widget; that may never clip it
// at its container's edge nor run it into a neighbour.
TEST(MainWindowViewTest, CaptionsShowWholeWithoutRunningIntoNeighbours) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  for (const auto& control : main_window.form().controls()) {
    QWidget* widget = view.WidgetOf(*control);
    const bool captioned = qobject_cast<QCheckBox*>(widget) ||
                           qobject_cast<QRadioButton*>(widget) ||
                           qobject_cast<QLabel*>(widget);
    if (!captioned) continue;
    SCOPED_TRACE(control->name());
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    const int text_starts = button ? 13 + 4 : 0;  // after the mark and gap
    EXPECT_GE(
        widget->width(),
        text_starts + widget->fontMetrics().horizontalAdvance(
                          button ? button->text()
                                 : qobject_cast<QLabel*>(widget)->text()));
    if (widget->width() == control->place().width) continue;
    EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()));
    for (const controls::Control* sibling : control->parent()->children()) {
      QWidget* other = view.WidgetOf(*sibling);
      if (other == widget || !other) continue;
      const controls::Place& place = sibling->place();
      EXPECT_FALSE(widget->geometry().intersects(
          QRect(place.left, place.top, place.width, place.height)))
          << sibling->name();
    }
  }
}

TEST(MainWindowViewTest, OpensOnTheFirstPageInTheDesignState) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  main_window.form().Show();
  QWidget& window = view.window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(),
            QLatin1String("Korvel v.1.0b for WinNT/2000/XP"));
  const QWidget* bar = window.findChild<QWidget*>(QStringLiteral("MainMenu1"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(window.size(), QSize(427, 256 + bar->height()));
  EXPECT_TRUE(
      window.findChild<QWidget*>(QStringLiteral("CheckBox1"))->isVisible());
  EXPECT_FALSE(
      window.findChild<QWidget*>(QStringLiteral("CheckBox1"))->isEnabled());
  EXPECT_FALSE(
      window.findChild<QWidget*>(QStringLiteral("CheckBox13"))->isVisible());
  // Showing assigned the two-line hints, and Label4 shows its own.
  main_window.form().SetShowHint(false);
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("Label4"))
                  ->toolTip()
                  .contains(QLatin1Char('\n')));
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("CheckBox5"))
                  ->toolTip()
                  .isEmpty());
}

TEST(MainWindowViewTest, TabFromTheUrlReachesTheCloseBarWhoseSpaceCloses) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  main_window.form().Show();
  QWidget& window = view.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* url = window.findChild<QWidget*>(QStringLiteral("UrlEdit"));
  url->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(),
            window.findChild<QWidget*>(QStringLiteral("btnToTray")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(main_window.form().visible());
  EXPECT_FALSE(window.isVisible());
}

TEST(MainWindowViewTest, AllFiveTabsShowWholeInOneRow) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  const auto* notebook =
      view.window().findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
  ASSERT_NE(notebook, nullptr);
  const QTabBar* tabs = notebook->tabBar();
  ASSERT_EQ(tabs->count(), 5);
  EXPECT_LE(tabs->tabRect(4).right(), notebook->width());
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_EQ(tabs->tabRect(i).top(), tabs->tabRect(0).top());
    EXPECT_GE(tabs->tabRect(i).width(),
              tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
  }
}

class AboutBoxViewTest : public BuiltNowOrWhenShown {};
INSTANTIATE_TEST_SUITE_P(Build, AboutBoxViewTest, ::testing::Bool(), BuildName);

TEST_P(AboutBoxViewTest, IsACentredDialogThatEnterCloses) {
  ui::AboutBox about([](const std::string&) {});
  const FormView view(about.form(), Options());
  about.mnu_AboutClick();
  QWidget& window = view.window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  const QPoint off_centre = window.frameGeometry().center() -
                            window.screen()->availableGeometry().center();
  EXPECT_LE(off_centre.manhattanLength(), 4);
  EXPECT_EQ(QApplication::focusWidget(),
            window.findChild<QWidget*>(QStringLiteral("OKButton")));
  EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("ProgramIcon"))
                   ->pixmap()
                   .isNull());

  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_FALSE(about.form().visible());
  EXPECT_FALSE(window.isVisible());
}

class FolderChooserViewTest : public BuiltNowOrWhenShown {};
INSTANTIATE_TEST_SUITE_P(Build, FolderChooserViewTest, ::testing::Bool(),
                         BuildName);

TEST_P(FolderChooserViewTest, RunsModallyUntilAButtonEndsIt) {
  ui::FolderChooser chooser([](const platform::Error&) {});
  const FormView view(chooser.form(), Options());
  const WhenShown accept("DirSelect", Click("BitBtn1"));

  const std::optional<std::string> folder = chooser.Choose();

  EXPECT_EQ(folder, std::filesystem::current_path().string());
  EXPECT_FALSE(view.window().isVisible());
  EXPECT_TRUE(view.window().isModal());
  const auto* list = view.window().findChild<QListWidget*>(
      QStringLiteral("DirectoryListBox1"));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->count(), 0);
  EXPECT_EQ(list->currentRow(),
            static_cast<int>(chooser.form()
                                 .Get<controls::FolderList>("DirectoryListBox1")
                                 .current()));
}

TEST_P(FolderChooserViewTest, CloseBoxCancels) {
  ui::FolderChooser chooser([](const platform::Error&) {});
  const FormView view(chooser.form(), Options());
  const WhenShown close("DirSelect", [](QWidget& window) { window.close(); });
  EXPECT_EQ(chooser.Choose(), std::nullopt);
}

}  // namespace
}  // namespace korvel::view
