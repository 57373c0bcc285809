// SPDX-License-Identifier: GPL-3.0-or-later
// How the model's fonts, colours, captions and pictures look on Windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "controls/control.h"

namespace korvel::winview {

// The font of the name at its character height in pixels at 96 dots per
// inch. The handles live as long as the program; equal fonts share one.
HFONT FontOf(const controls::Font& font);

COLORREF TextColourOf(controls::TextColour colour);

// The system colour index behind each colour name: window background (5),
// active border (10), button face (15).
int SystemColourIndex(controls::Colour colour);
COLORREF ColourOf(controls::Colour colour);
HBRUSH BrushOf(controls::Colour colour);

// A caption for a control that takes '&' as the mark of an access key: the
// model's captions show '&' as typed.
std::wstring CaptionText(std::string_view caption);
// The caption as the user sees it, from the window text.
std::wstring ShownCaption(std::wstring_view text);

// The picture name that stands for the program's icon.
inline constexpr std::string_view kProgramPicture = "icon";

// A picture by name at the size in pixels: "icon" is the program's icon,
// "ok" and "cancel" the standard button pictures, any other name ("paste")
// one compiled in, whose "-disabled" variant, when there is one, is the
// picture while the button is disabled. The handles live as long as the
// program; an unknown name gives none.
HICON PictureOf(std::string_view name, int size, bool disabled = false);

}  // namespace korvel::winview
