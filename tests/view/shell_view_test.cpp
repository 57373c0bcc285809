// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the shell behind it, as the user meets it in the Qt
// view: the menu of a right click on "Старт", and URLs dropped on the
// window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doubles.h"
#include "platform/posix/folders.h"
#include "platform/posix/seal.h"
#include "platform/posix/wget_starter.h"
#include "test_support.h"
#include "ui/shell.h"
#include "view/form_view.h"
#include "view/qt_text.h"

namespace korvel::view {
namespace {

namespace fs = std::filesystem;

// The real shell over files in a temporary folder, with recording desktop
// services, and its main window shown by the Qt view.
class ShellViewTest : public ::testing::Test {
 protected:
  ShellViewTest()
      : shell_(ui::ShellServices{messages_,
                                 launcher_,
                                 clipboard_,
                                 picker_,
                                 wget_,
                                 sealer_,
                                 folders_,
                                 {temp_ / "korvel.ini", temp_ / "urlcache.vss",
                                  temp_ / "dircache.vss", false}}),
        view_(shell_.main_window().form()) {
    shell_.FormCreate(std::nullopt);
    shell_.main_window().form().Show();
  }

  QWidget& Widget(const char* name) {
    auto* widget = view_.window().findChild<QWidget*>(QLatin1String(name));
    if (!widget) throw std::logic_error(std::string("no widget ") + name);
    return *widget;
  }
  core::OptionSet& options() { return shell_.main_window().options(); }

  testing::TempDir temp_;
  testing::RecordingMessageBoxes messages_;
  testing::RecordingLauncher launcher_;
  testing::FakeClipboard clipboard_;
  testing::RecordingFilePicker picker_;
  platform::PosixWgetStarter wget_{launcher_};
  platform::SodiumSealer sealer_{temp_ / "seal.key"};
  platform::PosixFolders folders_;
  ui::Shell shell_;
  FormView view_;
};

// The popup menu that a right click on the widget opened.
QMenu* RightClick(QWidget& widget) {
  QContextMenuEvent click(QContextMenuEvent::Mouse, widget.rect().center(),
                          widget.mapToGlobal(widget.rect().center()));
  QApplication::sendEvent(&widget, &click);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

class StartMenuTest : public ShellViewTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(StartMenuTest, OffersToCopyTheCommand) {
  options().url.SetText("http://h/a b");
  QMenu* menu = RightClick(Widget(GetParam()));
  ASSERT_NE(menu, nullptr) << "no menu opened";
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Копировать команду"));
  items[0]->trigger();
  menu->close();
  EXPECT_EQ(clipboard_.text, "wget 'http://h/a b'");
  EXPECT_TRUE(launcher_.requests.empty()) << "nothing starts";
}

// The flat button and the bar above it, which takes the focus and so opens
// the menu from the keyboard too.
INSTANTIATE_TEST_SUITE_P(Buttons, StartMenuTest,
                         ::testing::Values("SpeedButton1", "btn_Start"));

TEST_F(ShellViewTest, OtherControlsHaveNoMenuOfTheirOwn) {
  EXPECT_EQ(RightClick(Widget("SpeedButton2")), nullptr);
}

// What the desktop offers in a drop.
struct Offer {
  std::string name;
  std::optional<std::string> uri_list;
  std::optional<std::string> text;
  std::string url;  // what the URL field shows after the drop
};

void PrintTo(const Offer& o, std::ostream* out) { *out << o.name; }

// Drops on the control's widget as the desktop's drag and drop does: the
// drag enters, then drops, at its middle.
void DropOn(QWidget& widget, const Offer& offer) {
  QMimeData data;
  if (offer.uri_list) {
    data.setData(QStringLiteral("text/uri-list"),
                 QByteArray::fromStdString(*offer.uri_list));
  }
  if (offer.text) data.setText(ToQString(*offer.text));
  const QPoint middle = widget.rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction | Qt::LinkAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &enter);
  ASSERT_TRUE(enter.isAccepted()) << "the drag was refused";
  QDropEvent drop(middle, Qt::CopyAction | Qt::LinkAction, &data,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &drop);
  EXPECT_TRUE(drop.isAccepted());
}

class DropTest
    : public ShellViewTest,
      public ::testing::WithParamInterface<std::tuple<const char*, Offer>> {};

TEST_P(DropTest, SetsTheUrlAndNothingElse) {
  const auto& [target, offer] = GetParam();
  QWidget* widget = &Widget(target);
  // An editable drop-down box holds a line edit, which the pointer is over.
  if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit()) {
    widget = box->lineEdit();
  }
  core::OptionValues expected = options().Snapshot();
  expected.url = offer.url;
  DropOn(*widget, offer);
  EXPECT_EQ(options().Snapshot(), expected);
  EXPECT_TRUE(options().url.items().empty()) << "the history waits for Start";
  EXPECT_TRUE(launcher_.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Combine(
        // The URL field itself, the folder field (an edit box that would
        // take the text for itself), a check box, a button, the page, the
        // tab row and the strip at the bottom.
        ::testing::Values("UrlEdit", "ComboBox1", "CheckBox5", "Button1",
                          "TabPage1", "TabbedNotebook1", "SpeedButton1",
                          "Label1"),
        ::testing::Values(
            // A link from a browser: the list and the text of the link.
            Offer{"browser_link", "http://example.org/file.zip\r\n",
                  "http://example.org/file.zip", "http://example.org/file.zip"},
            // Several files from a file manager, after a comment.
            Offer{"file_manager",
                  "# from the file manager\r\nfile:///home/u/a.txt\r\n"
                  "file:///home/u/b.txt\r\n",
                  std::nullopt, "file:///home/u/a.txt"},
            Offer{"text_takes_its_first_line", std::nullopt,
                  " ftp://h/f \r\nsecond line", " ftp://h/f "},
            Offer{"list_of_comments_gives_way_to_the_text", "# nothing\r\n",
                  "http://h/", "http://h/"})),
    [](const auto& row) {
      return std::string(std::get<0>(row.param)) + "_" +
             std::get<1>(row.param).name;
    });

}  // namespace
}  // namespace korvel::view
