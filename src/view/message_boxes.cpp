/*
 * Shows a text in a modal Qt box with one OK button, after turning the icon and the CR LF line
 * ends into Qt's own forms.
 */
#include "view/message_boxes.h"

#include <QMessageBox>

#include "view/qt_text.h"

namespace korvel::view {

namespace {

constexpr std::string_view kCaption = "Korvel";

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void QtMessageBoxes::Show(std::string_view text, MessageIcon icon) {
  QString lines = ToQString(text);
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QMessageBox box(ToQtIcon(icon), ToQString(kCaption), lines, QMessageBox::Ok,
                  parent_);
  // Left to itself, QMessageBox guesses the format and could take "<b>" in a text for markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace korvel::view
