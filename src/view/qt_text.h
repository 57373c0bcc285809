// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the model's std::string texts (UTF-8 bytes as typed)
// become Qt strings and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace korvel::view {

QString ToQString(std::string_view text);
std::string ToStdString(const QString& text);

// A caption for a Qt button, box or menu: '&' shows as itself, since the
// windows use no accelerator letters.
QString CaptionText(std::string_view caption);

// A hint as a tooltip: a CR LF (or a lone LF) breaks the line, and a text that
// Qt would take for rich text still shows as typed.
QString HintText(std::string_view hint);

}  // namespace korvel::view
