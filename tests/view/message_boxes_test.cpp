/*
 * Checks what a message box shows by opening it modally and reading it while it is up. ShowAndRead
 * queues the reading before it calls Show(), copies the box into a Shown and clicks OK, which lets
 * Show() return. The tests then compare the copy, because the box is closed by that time.
 */
#include "view/message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace korvel::view {
namespace {

struct Shown {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Shows a box and reads it as the user sees it, then presses its button.
Shown ShowAndRead(std::string_view text, MessageIcon icon) {
  Shown shown;
  // The zero timer waits for a running event loop, which here is the one that Show() runs for the
  // box.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = {box->windowTitle(), box->text(), box->icon(),
             static_cast<int>(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
  });
  QtMessageBoxes().Show(text, icon);
  return shown;
}

TEST(QtMessageBoxesTest, ShowsTheTextOnTwoLinesUnderTheProgramsTitle) {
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

}  // namespace
}  // namespace korvel::view
