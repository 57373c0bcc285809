// SPDX-License-Identifier: GPL-3.0-or-later
// The list of windows that the Windows start-up benchmark hands to its
// yardstick program: korvel's main window as the renderer made it, one
// window (or menu entry, or hint) per line, fields separated by tabs,
// every parent before its children, text in UTF-8.
#pragma once

namespace korvel::bench::control_list {

// The fields of a line, in order; fields a kind of line has no use for stay
// empty. Numbers are decimal.
enum Field {
  // "window": the main window, first, at its place on the screen;
  // "menu": an entry of its menu bar or of a menu dropping from one;
  // "child": a child window in its parent's client area;
  // "edit line": the edit line a drop-down box made itself;
  // "tips": the pop-up window of the hints; "tip": one hint.
  kKind,
  kIndex,   // windows from 0 (the main window); menu entries from 0
  kParent,  // a window's; a menu entry's menu (empty: the bar); a tip's
            // window
  kClass,
  kStyle,  // a tip's flags; a menu entry's state
  kExtendedStyle,
  kId,  // a child's identifier; a menu entry's command; a tip's identifier,
        // or "#" and the index of the window it is over
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kText,
  kFontFace,
  kFontHeight,
  kFontWeight,
  kFontItalic,
  kFontUnderline,
  kFontCharset,
  kTextColour,  // the text's colour as 0x00bbggrr, for its parent to set
  kBackground,  // the system colour index of its background, likewise
  kPicture,     // an icon compiled in, by resource name
  kPictureSize,
  kDrawn,    // an owner-drawn button: "button" framed, "flat" without
  kChecked,  // a button's check state
  kItems,    // a drop-down box's lines, a tab control's tabs
  kRegion,   // the window's shape, as rectangles "left top right bottom"
  // A drop-down box's height open and its selection field's height; an
  // up-down control's range; an edit's left and right margins; the tab
  // selected; the hint pop-up's greatest width.
  kFirst,
  kSecond,
  kBuddy,  // an up-down control's edit
  kFieldCount
};

inline constexpr char kFieldSeparator = '\t';
inline constexpr char kItemSeparator = '\x1f';
// Stands for a line break inside a field (the two-line hints).
inline constexpr char kLineBreak = '\x1e';

}  // namespace korvel::bench::control_list
