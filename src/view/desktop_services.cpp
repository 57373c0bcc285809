// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/desktop_services.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>

#include "view/qt_text.h"

namespace korvel::view {
namespace {

// Provides message boxes, the clipboard and the file picker through Qt, converting text on the way
// in and out. The message box and the picker run exec(), so the caller waits until the user closes
// them. An empty optional means there was no text or no file chosen.
QMessageBox::Icon ToQtIcon(platform::MessageIcon icon) {
  switch (icon) {
    case platform::MessageIcon::kError:
      return QMessageBox::Critical;
    case platform::MessageIcon::kInformation:
      return QMessageBox::Information;
    case platform::MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// "Все файлы|*.*" in the dialog's own form: "Все файлы (*)". A pattern of
// "*.*" means every file, also one without a dot in its name.
QStringList NameFilters(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Takes name and pattern in pairs; a last name without a pattern is dropped. "Logs|*.txt;*.log"
  // becomes "Logs (*.txt *.log)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts.at(i + 1);
    pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts.at(i) + QLatin1String(" (") + pattern + QLatin1Char(')');
  }
  return filters;
}

}  // namespace

void QtMessageBoxes::Show(std::string_view text, platform::MessageIcon icon) {
  QString lines = ToQString(text);
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QMessageBox box(ToQtIcon(icon), ToQString(platform::kApplicationTitle), lines,
                  QMessageBox::Ok, parent_);
  // Keeps a message containing angle brackets from being rendered as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::optional<std::string> QtClipboard::Text() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A clipboard holding only a picture, say, gives no text, which differs from an empty one.
  if (!data || !data->hasText()) return std::nullopt;
  return ToStdString(data->text());
}

void QtClipboard::SetText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::optional<std::string> QtFilePicker::ChooseFile(std::string_view filter) {
  QFileDialog dialog(parent_);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilters(NameFilters(filter));
  // The filter reads "Все файлы", without its pattern.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // Cancelling and accepting without a file end alike, and constFirst() below needs a non-empty
  // list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToStdString(dialog.selectedFiles().constFirst());
}

}  // namespace korvel::view
