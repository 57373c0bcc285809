// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt_text.h"

#include <QTextDocument>

namespace korvel::view {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text) {
  return text.toUtf8().toStdString();
}

QString CaptionText(std::string_view caption) {
  // A lone "&" would mark an accelerator: "A&B" goes out as "A&&B".
  return ToQString(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString HintText(std::string_view hint) {
  QString text = ToQString(hint);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (!Qt::mightBeRichText(text)) return text;
  // Escaping comes before the "<br>" tags go in, or they would be escaped too: "<b>", LF, "x"
  // becomes "&lt;b&gt;<br>x".
  text = text.toHtmlEscaped();
  text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  // "pre" keeps runs of blanks that HTML would fold into one.
  return QLatin1String("<p style='white-space:pre'>") + text +
         QLatin1String("</p>");
}

}  // namespace korvel::view
