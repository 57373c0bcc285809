// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/desktop_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "test_support.h"

namespace korvel::view {
namespace {

using platform::MessageIcon;

// What a message box showed, copied out while the box was still up so that the tests can compare
// it after the box has closed.
struct Shown {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Shows a box and reads it as the user sees it, then presses its button.
Shown ShowAndRead(std::string_view text, MessageIcon icon) {
  Shown shown;
  // Must be queued before Show, which blocks until the box is closed. The zero timer fires inside
  // the box's own event loop, when the box is the active modal widget, and `shown` is still alive
  // then because this function is waiting in Show.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = {box->windowTitle(), box->text(), box->icon(),
             static_cast<int>(box->buttons().size())};
    // Ends the modal loop and lets Show return, so everything wanted from the box is read before
    // this click.
    box->button(QMessageBox::Ok)->click();
  });
  QtMessageBoxes().Show(text, icon);
  return shown;
}

TEST(QtMessageBoxesTest, ShowsTheTextOnTwoLinesUnderTheProgramsTitle) {
  // The input has a Windows line break and markup: \r\n must arrive as a single \n, and the tags
  // must come through as typed, neither stripped nor escaped.
  const Shown shown =
      ShowAndRead("Прошу прощения.\r\n<b>второй</b>", MessageIcon::kNone);
  EXPECT_EQ(shown.caption, QLatin1String("Korvel"));
  EXPECT_EQ(shown.text, QString::fromUtf8("Прошу прощения.\n<b>второй</b>"));
  EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
  EXPECT_EQ(shown.buttons, 1);
}

TEST(QtMessageBoxesTest, ShowsTheIconAsked) {
  EXPECT_EQ(ShowAndRead("x", MessageIcon::kError).icon, QMessageBox::Critical);
  EXPECT_EQ(ShowAndRead("x", MessageIcon::kInformation).icon,
            QMessageBox::Information);
}

TEST(QtClipboardTest, GivesThePlainTextUnchangedOrNothing) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The outer spaces, the line feed and the Cyrillic letters would each reveal trimming or a wrong
  // encoding; the result is expected in UTF-8.
  clipboard->setText(QString::fromUtf8("  http://example.org/файл \n"));
  EXPECT_EQ(QtClipboard().Text(), "  http://example.org/файл \n");
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Replaces the whole clipboard content, so no text is left from the step above. The answer must
  // then be nullopt, not an empty string.
  clipboard->setImage(picture);
  EXPECT_EQ(QtClipboard().Text(), std::nullopt);
}

TEST(QtClipboardTest, SetsPlainTextInPlaceOfAnything) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The picture goes in first so that the null image at the end proves SetText replaced the old
  // content instead of adding a text format beside it.
  clipboard->setImage(picture);
  QtClipboard().SetText("wget 'http://h/я б'\n# comment");
  EXPECT_EQ(clipboard->text(),
            QString::fromUtf8("wget 'http://h/я б'\n# comment"));
  EXPECT_TRUE(clipboard->image().isNull());
}

// Shows the dialog and, once it is up, lets `answer` act on it.
std::optional<std::string> ChooseWith(
    const std::function<void(QFileDialog&)>& answer, QStringList* filters) {
  // Queued ahead of ChooseFile for the same reason as in ShowAndRead: the call blocks while the
  // dialog is open. Capturing by reference works because the locals outlive that wait.
  QTimer::singleShot(0, [&] {
    auto* dialog =
        qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *filters = dialog->nameFilters();
    // The callback has to accept or reject the dialog, since ChooseFile returns only once it is
    // closed.
    answer(*dialog);
  });
  return QtFilePicker().ChooseFile("Все файлы|*.*");
}

TEST(QtFilePickerTest, GivesTheChosenFilesFullPath) {
  korvel::testing::TempDir folder;
  const std::string path = (folder / "list of links").string();
  korvel::testing::WriteFile(path, "http://example.org/\n");
  QStringList filters;
  const auto chosen = ChooseWith(
      [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(path));
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own accept still runs.
        static_cast<QDialog&>(dialog).accept();
      },
      &filters);
  EXPECT_EQ(chosen, path);
  // The label and pattern given as "Все файлы|*.*" become one Qt name filter, with *.* turned into
  // * so that names without a dot, like this file's, match too.
  EXPECT_EQ(filters, QStringList{QString::fromUtf8("Все файлы (*)")});
}

// The dialog as the user reads it: Russian whatever the locale (the tests
// run in C.UTF-8), its one filter without the pattern.
TEST(QtFilePickerTest, SpeaksRussianAndShowsAllFiles) {
  QStringList filters;
  QString shown_filter;
  QString cancel;
  ChooseWith(
      [&](QFileDialog& dialog) {
        // Looks up the filter list by the object name it has in Qt's own widget dialog; a native
        // dialog would have no such child.
        shown_filter =
            dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))
                ->currentText();
        cancel = dialog.findChild<QDialogButtonBox*>()
                     ->button(QDialogButtonBox::Cancel)
                     ->text();
        dialog.reject();
      },
      &filters);
  EXPECT_EQ(shown_filter.toStdString(), "Все файлы");
  EXPECT_EQ(cancel.toStdString(), "Отмена");
}

// Every file under a folder with the time it was last written.
std::map<std::string, std::filesystem::file_time_type> Written(
    const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::file_time_type> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are entries as well, so a new empty folder also makes two snapshots differ.
    files[entry.path().string()] = entry.last_write_time();
  }
  return files;
}

// Qt's file dialog would keep its history in QtProject.conf in the user's
// settings folder; Korvel keeps no store beside its own files.
TEST(QtFilePickerTest, LeavesNoFileOfItsOwn) {
  const char* home = std::getenv("HOME");
  // Both variables are required before the home folder is walked; otherwise the test is skipped
  // rather than run against a developer's real settings.
  if (!std::getenv("XDG_CONFIG_HOME") || !home) {
    GTEST_SKIP() << "needs the home of its own that ctest gives";
  }
  const auto before = Written(home);
  korvel::testing::TempDir folder;
  const std::string path = (folder / "links").string();
  korvel::testing::WriteFile(path, "http://example.org/\n");
  QStringList filters;
  ChooseWith(
      [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(path));
        static_cast<QDialog&>(dialog).accept();
      },
      &filters);
  // The dialog is closed once by accepting and once by cancelling, so a history written on either
  // way out would show in the second snapshot.
  ChooseWith([](QFileDialog& dialog) { dialog.reject(); }, &filters);
  EXPECT_EQ(Written(home), before);
}

TEST(QtFilePickerTest, CancellingGivesNothing) {
  QStringList filters;
  EXPECT_EQ(ChooseWith([](QFileDialog& dialog) { dialog.reject(); }, &filters),
            std::nullopt);
}

}  // namespace
}  // namespace korvel::view
