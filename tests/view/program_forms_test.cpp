// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own windows as the renderer draws them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/option_values.h"
#include "platform/posix/folders.h"
#include "test_support.h"
#include "ui/about_box.h"
#include "ui/folder_chooser.h"
#include "ui/main_window.h"
#include "view/form_view.h"
#include "view/look.h"

namespace korvel::view {
namespace {

// Acts on the named window as soon as it is shown, from the event loop that
// shows it. The window need not exist yet.
class WhenShown : public QObject {
 public:
  using Act = std::function<void(QWidget& window)>;

  // Filtering on the application object shows this object the events of windows created later too.
  // The name is kept as a pointer, so it must outlive the object; the callers pass literals. Qt
  // drops the filter when this object is destroyed, so it must stay in scope until the window has
  // been shown.
  WhenShown(const char* window, Act act) : window_(window), act_(act) {
    QApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    // isWindow() passes over a child widget that happens to bear the same name, and posted_ limits
    // the action to the first showing.
    if (event->type() == QEvent::Show && !posted_ && widget &&
        widget->isWindow() && widget->objectName() == QLatin1String(window_)) {
      posted_ = true;
      // The filter runs before the widget has handled its own Show event, so the action is queued
      // and runs once the event loop turns, for a modal window inside its modal loop. With the
      // widget as context, Qt drops the call if the widget is destroyed first.
      QMetaObject::invokeMethod(
          widget, [this, widget] { act_(*widget); }, Qt::QueuedConnection);
    }
    // False lets the event travel on to the widget; true would swallow it and disturb the showing.
    return false;
  }

 private:
  const char* window_;
  Act act_;
  bool posted_ = false;
};

// Returns an action for WhenShown that finds the button by object name only when it runs, as the
// button may not exist before the window is shown. Without a position, QTest clicks the middle of
// the widget.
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
  // The test parameter picks the way of building: true builds the widgets at the first showing,
  // false at once.
  FormView::Options Options() const { return {.build_when_shown = GetParam()}; }
};

// Gives the two instances readable suffixes in the test's name, "Now" and "WhenShown", in place of
// gtest's numbering.
std::string BuildName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WhenShown" : "Now";
}

// A caption wider than its place widens its widget; that may never clip it
// at its container's edge nor run it into a neighbour.
TEST(MainWindowViewTest, CaptionsShowWholeWithoutRunningIntoNeighbours) {
  ui::MainWindow main_window;
  // By default the widgets of a page are made when it first shows, so every page is asked for
  // here; otherwise the loop would check the first page alone.
  const FormView view(main_window.form(), {.pages = FormView::Pages::kEvery});
  for (const auto& control : main_window.form().controls()) {
    // A control without a widget yields null here; qobject_cast passes null through, so such a
    // control counts as uncaptioned and is skipped.
    QWidget* widget = view.WidgetOf(*control);
    const bool captioned = qobject_cast<QCheckBox*>(widget) ||
                           qobject_cast<QRadioButton*>(widget) ||
                           qobject_cast<QLabel*>(widget);
    if (!captioned) continue;
    SCOPED_TRACE(control->name());
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    // The mark takes 13 pixels and the gap 4, so a check box whose text is 60 pixels wide must be
    // at least 77 wide, while a label with the same text needs only 60.
    const int text_starts = button ? 13 + 4 : 0;  // after the mark and gap
    EXPECT_GE(
        widget->width(),
        text_starts + widget->fontMetrics().horizontalAdvance(
                          button ? button->text()
                                 : qobject_cast<QLabel*>(widget)->text()));
    // A widget still at its design width has not grown, so only widened ones go on to the edge and
    // neighbour checks.
    if (widget->width() == control->place().width) continue;
    // geometry() is in the parent's coordinates, as is the parent's rect(), so the two compare
    // without mapping.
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
  // The menu bar adds to the design height of 256: with a bar 20 pixels high the window is 427 by
  // 276.
  EXPECT_EQ(window.size(), QSize(427, 256 + bar->height()));
  EXPECT_TRUE(
      window.findChild<QWidget*>(QStringLiteral("CheckBox1"))->isVisible());
  EXPECT_FALSE(
      window.findChild<QWidget*>(QStringLiteral("CheckBox1"))->isEnabled());
  // Another page's widgets are made when it first shows.
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("CheckBox13")), nullptr);
  // Showing assigned the two-line hints, and Label4 shows its own.
  main_window.form().SetShowHint(false);
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("Label4"))
                  ->toolTip()
                  .contains(QLatin1Char('\n')));
  // This check box follows the form's setting, so its tooltip goes when the form's hints are
  // switched off, unlike that of Label4.
  EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("CheckBox5"))
                  ->toolTip()
                  .isEmpty());
}

TEST(MainWindowViewTest, TabFromTheUrlReachesTheCloseBarWhoseSpaceCloses) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  main_window.form().Show();
  QWidget& window = view.window();
  // Keyboard focus belongs to the active window; until this one is active, focusWidget() could not
  // be relied on to name the field focused below.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* url = window.findChild<QWidget*>(QStringLiteral("UrlEdit"));
  url->setFocus();
  // Each key goes to whatever holds the focus at that moment, so the Space below acts on the
  // control that Tab really reached.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(),
            window.findChild<QWidget*>(QStringLiteral("btnToTray")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  // Both sides are checked: the form must know that it is closed, and its widget must be off the
  // screen.
  EXPECT_FALSE(main_window.form().visible());
  EXPECT_FALSE(window.isVisible());
}

// After a click on a tab the keyboard focus is on the tab row, whichever
// control held it: Space and Enter there start, reset or close nothing.
struct TabClickCase {
  const char* name;
  std::size_t page;     // shown before the click
  const char* focused;  // holds the focus before the click
  int tab;              // clicked
};

// gtest finds this function by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const TabClickCase& c, std::ostream* out) { *out << c.name; }

class TabClickTest : public ::testing::TestWithParam<TabClickCase> {};

TEST_P(TabClickTest, LeavesTheFocusOnTheTabRowWhereKeysDoNothing) {
  ui::MainWindow main_window;
  std::vector<std::string> runs;
  // Makes an action that appends its own name to runs. The inner lambda copies the pointer,
  // because the parameter is gone when the action runs, but refers to runs, so that all five
  // actions fill the same list.
  const auto record = [&runs](const char* action) {
    return [&runs, action] { runs.emplace_back(action); };
  };
  ui::MainWindowActions actions;
  actions.start = record("Start");
  actions.view_log = record("View log");
  actions.choose_folder = record("folder chooser");
  actions.choose_url_list_file = record("file picker");
  actions.paste_url = record("paste");
  main_window.SetActions(actions);
  const FormView view(main_window.form());
  controls::Form& form = main_window.form();
  form.Show();
  QWidget& window = view.window();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto& notebook = form.Get<controls::TabbedNotebook>("TabbedNotebook1");
  // The page is turned after the form is shown and before the focus is set, because the control to
  // focus may have no widget until its page has been shown.
  notebook.SetPageIndex(GetParam().page);
  window.findChild<QWidget*>(QLatin1String(GetParam().focused))->setFocus();
  // Taken after the page and focus are set, so that a difference at the end can come only from the
  // click or the keys, for instance a Space that toggles a check box.
  const core::OptionValues before = main_window.options().Snapshot();

  QTabBar* tabs =
      window.findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"))
          ->tabBar();
  // tabRect() is in the tab bar's own coordinates, so the click is sent to the bar and not to the
  // notebook.
  QTest::mouseClick(tabs, Qt::LeftButton, {},
                    tabs->tabRect(GetParam().tab).center());
  // The click lands on the Qt widget, yet the page is read from the form's notebook, so this also
  // proves that the change was passed back.
  EXPECT_EQ(notebook.page_index(), static_cast<std::size_t>(GetParam().tab));
  EXPECT_EQ(QApplication::focusWidget(), tabs);
  // Qt has separate codes for the main Return key and the keypad's Enter.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  // gtest evaluates the message only when the check fails; runs then has an entry, so front() is
  // valid.
  EXPECT_TRUE(runs.empty()) << runs.front();
  EXPECT_TRUE(form.visible());
  EXPECT_EQ(main_window.options().Snapshot(), before);
}

// The cases reach a tab from both directions, from an editing control on a page, and from the URL
// field. In "FromASpinBox" page 4 is opened, SpinEdit5 gets the focus and tab 3 is clicked, so the
// notebook must end on page 3 with the focus on the tab row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabClickTest,
    ::testing::Values(TabClickCase{"ToALaterPage", 0, "RadioButton2", 1},
                      TabClickCase{"ToAnEarlierPage", 2, "CheckBox3", 0},
                      TabClickCase{"FromASpinBox", 4, "SpinEdit5", 3},
                      TabClickCase{"FromTheUrl", 0, "UrlEdit", 4}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MainWindowViewTest, AllFiveTabsShowWholeInOneRow) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  const auto* notebook =
      view.window().findChild<QTabWidget*>(QStringLiteral("TabbedNotebook1"));
  ASSERT_NE(notebook, nullptr);
  const QTabBar* tabs = notebook->tabBar();
  ASSERT_EQ(tabs->count(), 5);
  // Indexes start at 0, so tab 4 is the last of the five; if its right edge fits within the
  // notebook, the row does not run past it.
  EXPECT_LE(tabs->tabRect(4).right(), notebook->width());
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_EQ(tabs->tabRect(i).top(), tabs->tabRect(0).top());
    // A tab narrower than its text would have to cut the text short.
    EXPECT_GE(tabs->tabRect(i).width(),
              tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
  }
}

// A pixel's grey level: the window colour is light grey, frame shadows and
// text are darker, frame highlights lighter.
int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(MainWindowViewTest, PagesHaveTheWindowsColour) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  main_window.form().Show();
  QWidget& window = view.window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The picture covers the whole window with its menu bar, so points given relative to the page or
  // the client area are mapped to window coordinates before they are read.
  const QImage image = window.grab().toImage();
  const QWidget* page = window.findChild<QWidget*>(QStringLiteral("TabPage1"));
  const QWidget* client =
      window.findChild<QWidget*>(QStringLiteral("UrlEdit"))->parentWidget();
  // Below "По умолчанию" on the page, and between the notebook and the URL.
  const QColor on_page =
      image.pixelColor(page->mapTo(&window, QPoint(350, 115)));
  const QColor on_window =
      image.pixelColor(client->mapTo(&window, QPoint(150, 196)));
  // name() gives the colour as "#rrggbb", so the comparison is by red, green and blue, and a
  // failure prints readable values.
  EXPECT_EQ(on_page.name(), on_window.name());
  EXPECT_EQ(on_page.name(),
            Background(controls::Colour::clBtnFace, window.palette()).name())
      << "a type list switched off blends into its page";
}

// Each titled group box's frame starts at the middle of its title, whose
// ink the top line runs through, and every control inside stands below it.
TEST(MainWindowViewTest, GroupTitlesSitOnTheirFrameLines) {
  ui::MainWindow main_window;
  const FormView view(main_window.form());
  controls::Form& form = main_window.form();
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view.window()));
  auto& notebook = form.Get<controls::TabbedNotebook>("TabbedNotebook1");
  for (const auto& control : form.controls()) {
    // A group box without a caption has no title ink to measure against its frame.
    if (control->kind() != controls::Kind::kGroupBox ||
        control->caption().empty()) {
      continue;
    }
    SCOPED_TRACE(control->name());
    const auto& pages = notebook.children();
    // The distance from the start of the children is the page's index: a box on the third page
    // gives 2. This relies on the box standing directly on a page. The page must be shown before
    // WidgetOf() below, as its widgets may not exist earlier.
    notebook.SetPageIndex(static_cast<std::size_t>(
        std::find(pages.begin(), pages.end(), control->parent()) -
        pages.begin()));
    auto* box = qobject_cast<QGroupBox*>(view.WidgetOf(*control));
    ASSERT_NE(box, nullptr);
    const QImage image = box->grab().toImage();
    const int background = Grey(image, box->width() / 2, box->height() / 2);
    // The top line, right of the title.
    int line = 0;
    // Walks down a column 8 pixels in from the right edge to the first row darker than the
    // background, which is the frame's top line. If there is none, line ends at the image height
    // and the ink_bottom check below fails.
    while (line < image.height() &&
           Grey(image, image.width() - 8, line) >= background) {
      ++line;
    }
    // The title's ink.
    const int title_end =
        8 + box->fontMetrics().horizontalAdvance(box->title());
    // Stays -1 while no ink is found; ink_bottom does too, and then fails the check against line,
    // which is never below 0.
    int ink_top = -1;
    int ink_bottom = -1;
    for (int y = 0; y < image.height() / 2; ++y) {
      for (int x = 8; x < title_end; ++x) {
        // The margin of 64 keeps faint shades out: on a background of 240 only pixels darker than
        // 176 count as ink.
        if (Grey(image, x, y) < background - 64) {
          if (ink_top < 0) ink_top = y;
          ink_bottom = y;
        }
      }
    }
    // Together these two checks put the line strictly inside the title: ink from row 3 to row 12
    // passes with the line at row 7, but not with it at row 3 or 12.
    EXPECT_LT(ink_top, line);
    EXPECT_GT(ink_bottom, line);
    for (const controls::Control* child : control->children()) {
      // With the line at row 7 a child must start at row 9 or lower, which leaves the row right
      // under the line free as well.
      EXPECT_GT(child->place().top, line + 1) << child->name();
    }
  }
}

class AboutBoxViewTest : public BuiltNowOrWhenShown {};
INSTANTIATE_TEST_SUITE_P(Build, AboutBoxViewTest, ::testing::Bool(), BuildName);

TEST_P(AboutBoxViewTest, IsACentredDialogThatEnterCloses) {
  ui::AboutBox about([](const std::string&) {});
  const FormView view(about.form(), Options());
  // With build_when_shown the widgets are made by this call, so the lookups by name have to come
  // after it.
  about.Show();
  QWidget& window = view.window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  const QPoint off_centre = window.frameGeometry().center() -
                            window.screen()->availableGeometry().center();
  // Allows for rounding when the sizes are odd: an offset of 1 across and 2 down sums to 3 and
  // passes.
  EXPECT_LE(off_centre.manhattanLength(), 4);
  EXPECT_EQ(QApplication::focusWidget(),
            window.findChild<QWidget*>(QStringLiteral("OKButton")));
  EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("ProgramIcon"))
                   ->pixmap()
                   .isNull());
  // Panel1's lowered outer and raised inner bevel: a two-tone groove, dark
  // then light from the outside on the top and left edges, light then dark
  // on the bottom and right.
  QWidget* panel = window.findChild<QWidget*>(QStringLiteral("Panel1"));
  const QImage image = panel->grab().toImage();
  const int w = image.width();
  const int h = image.height();
  // The reference grey is taken 10 pixels in from the bottom right corner, clear of the bevel. The
  // edges are then sampled at the middle of each side, away from the corners where light and dark
  // meet.
  const int background = Grey(image, w - 10, h - 10);
  EXPECT_LT(Grey(image, 0, h / 2), background);
  EXPECT_GT(Grey(image, 1, h / 2), background);
  EXPECT_LT(Grey(image, w / 2, 0), background);
  EXPECT_GT(Grey(image, w / 2, 1), background);
  EXPECT_GT(Grey(image, w - 1, h / 2), background);
  EXPECT_LT(Grey(image, w - 2, h / 2), background);
  EXPECT_GT(Grey(image, w / 2, h - 1), background);
  EXPECT_LT(Grey(image, w / 2, h - 2), background);

  // Sent to the window and not to the focused button, so it is the dialog's own handling of Enter
  // that must close it.
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_FALSE(about.form().visible());
  EXPECT_FALSE(window.isVisible());
}

class FolderChooserViewTest : public BuiltNowOrWhenShown {};
INSTANTIATE_TEST_SUITE_P(Build, FolderChooserViewTest, ::testing::Bool(),
                         BuildName);

TEST_P(FolderChooserViewTest, RunsModallyUntilAButtonEndsIt) {
  platform::PosixFolders folders;
  ui::FolderChooser chooser(folders, [](const platform::Error&) {});
  const FormView view(chooser.form(), Options());
  // Must exist before Choose(), which does not return until the dialog ends; the click is made
  // from within that call.
  const WhenShown accept("DirSelect", Click("BitBtn1"));

  const std::optional<std::string> folder = chooser.Choose();

  // The chooser starts in the current folder, and accepting at once gives it back. An empty
  // optional, the result of cancelling, would not equal it.
  EXPECT_EQ(folder, std::filesystem::current_path().string());
  EXPECT_FALSE(view.window().isVisible());
  EXPECT_TRUE(view.window().isModal());
  const auto* list = view.window().findChild<QListWidget*>(
      QStringLiteral("DirectoryListBox1"));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->count(), 0);
  // The row marked in the widget must be the one the form's folder list holds as current.
  EXPECT_EQ(list->currentRow(),
            static_cast<int>(chooser.form()
                                 .Get<controls::FolderList>("DirectoryListBox1")
                                 .current()));
}

// Enter anywhere in the chooser presses "Принять", which reports the folder
// opened last; only a double click opens one, and so moves the current
// folder.
struct ChooserEnterCase {
  const char* name;
  const char* double_clicked;  // folder opened first, or none
  const char* highlighted;     // then a line clicked once, or none
  const char* enter_on;        // the control that has the focus for Enter
  const char* reported;        // in the test's folder; "": that folder
};

void PrintTo(const ChooserEnterCase& c, std::ostream* out) { *out << c.name; }

class FolderChooserEnterTest
    : public ::testing::TestWithParam<ChooserEnterCase> {};

TEST_P(FolderChooserEnterTest, AcceptsTheFolderOpenedLast) {
  const korvel::testing::TempDir temp;
  // The temporary path may lead through symbolic links, while the current folder is reported
  // resolved; without canonical() the string comparisons at the end could fail for the same
  // folder.
  const std::filesystem::path root = std::filesystem::canonical(temp.path());
  for (const char* folder : {"a", "b", "a/inner"}) {
    std::filesystem::create_directories(root / folder);
  }
  // Declared after temp and so destroyed before it.
  const korvel::testing::CurrentDirectory in(root);
  platform::PosixFolders folders;
  ui::FolderChooser chooser(folders, [](const platform::Error&) {});
  const FormView view(chooser.form());
  const ChooserEnterCase& row = GetParam();
  // The whole sequence runs inside Choose() below, once the dialog is up; row refers to the test
  // parameter, which outlives that call.
  const WhenShown act("DirSelect", [&row](QWidget& window) {
    auto* list =
        window.findChild<QListWidget*>(QStringLiteral("DirectoryListBox1"));
    // Finds the entry with exactly this text and returns its middle in the viewport's coordinates,
    // which is why the clicks go to viewport() and not to the list itself.
    const auto line = [list](const char* name) {
      const QList<QListWidgetItem*> found =
          list->findItems(QLatin1String(name), Qt::MatchExactly);
      EXPECT_EQ(found.size(), 1) << name;
      return list->visualItemRect(found.value(0)).center();
    };
    if (row.double_clicked) {
      // As the system sends a double click: a click, then the second press
      // as a double click, then its release.
      const QPoint at = line(row.double_clicked);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Looked up only now, because the double click has changed the list: "inner" is listed once
    // "a" has been opened.
    if (row.highlighted) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        line(row.highlighted));
    }
    auto* target = window.findChild<QWidget*>(QLatin1String(row.enter_on));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
  });

  const std::optional<std::string> folder = chooser.Choose();

  // An empty name is treated apart because root / "" would end in a separator and so differ from
  // the path reported.
  const std::string expected =
      (*row.reported ? root / row.reported : root).string();
  EXPECT_EQ(folder, expected);
  EXPECT_EQ(std::filesystem::current_path().string(), expected);
}

// In "AfterADoubleClickAndAHighlight" the double click opens "a" and the single click only marks
// "inner", so Enter must report root/a and not root/a/inner. The cases without a double click must
// report the starting folder, even when "b" is highlighted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderChooserEnterTest,
    ::testing::Values(ChooserEnterCase{"OnAHighlightedFolder", nullptr, "b",
                                       "DirectoryListBox1", ""},
                      ChooserEnterCase{"OnTheDriveList", nullptr, nullptr,
                                       "DriveComboBox1", ""},
                      ChooserEnterCase{"AfterADoubleClick", "a", nullptr,
                                       "DirectoryListBox1", "a"},
                      ChooserEnterCase{"AfterADoubleClickAndAHighlight", "a",
                                       "inner", "DirectoryListBox1", "a"},
                      ChooserEnterCase{"OnAccept", nullptr, "b", "BitBtn1",
                                       ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(FolderChooserViewTest, CloseBoxCancels) {
  platform::PosixFolders folders;
  ui::FolderChooser chooser(folders, [](const platform::Error&) {});
  const FormView view(chooser.form(), Options());
  // close() goes the way of the title bar's close box, not through a button, and Choose() must
  // then return no folder at all.
  const WhenShown close("DirSelect", [](QWidget& window) { window.close(); });
  EXPECT_EQ(chooser.Choose(), std::nullopt);
}

}  // namespace
}  // namespace korvel::view
