// SPDX-License-Identifier: GPL-3.0-or-later
// How the model's fonts, colours and pictures look on Linux.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <string_view>

#include "controls/control.h"

class QApplication;
class QWidget;

namespace korvel::view {

// The font of menus and message boxes.
inline const controls::Font kApplicationFont{.name = "MS Sans Serif",
                                             .height = 11};

// The family drawn for a font name of the windows. "MS Sans Serif" and
// "Comic Sans MS" would fall to the much wider DejaVu Sans and clip in the
// fixed windows, so they get their metric neighbours; fontconfig maps Arial
// and Times New Roman to Liberation by itself.
QString FamilyFor(std::string_view name);

// The font at its pixel height (the windows give character heights at
// 96 dots per inch).
QFont ToQFont(const controls::Font& font);

// The background an input shows for each of the three colour names.
QColor Background(controls::Colour colour, const QPalette& palette);

// Gives the widget the font and its text colour; the button-text colour is
// the palette's own, and greyed text stays the style's.
void ApplyFont(QWidget& widget, const controls::Font& font);

// Gives an input the background of the colour name.
void ApplyBackground(QWidget& widget, controls::Colour colour);

// The program's icon, compiled in.
QIcon ProgramIcon();

// The picture name that stands for the program's icon.
inline constexpr std::string_view kProgramPicture = "icon";

// A picture by name: "icon" is the program's icon, "ok" and "cancel" the
// style's standard button pictures, any other name ("paste") a picture
// compiled in, whose "-disabled" variant, when there is one, is shown while
// the button is disabled.
QIcon PictureIcon(std::string_view name);
QPixmap Picture(std::string_view name);

// What every window of the program shares: the style, its palette, the
// application font and the window icon; Qt's own dialogs in Russian, and no
// settings file of Qt's own.
void SetUpApplication(QApplication& application);

}  // namespace korvel::view
