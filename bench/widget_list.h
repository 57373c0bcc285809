// SPDX-License-Identifier: GPL-3.0-or-later
// The list of widgets that the start-up benchmark hands to its yardstick
// program: what korvel's main window shows, one widget per line, fields
// separated by tabs, every parent before its children.
#pragma once

namespace korvel::bench::widget_list {

// The fields of a line, in order. Font fields stay empty where the widget
// takes the font of its parent; booleans are 0 or 1.
enum Field {
  // "application" (first line: only the font), "window" (the client area),
  // "menubar", "menu", "action", "tabs", "page", "group", "label", "check",
  // "radio", "spin", "edit", "password", "combo", "button", "toolbutton".
  kKind,
  kName,
  kParent,  // empty for the window's client area itself
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kFamily,
  kPixelSize,
  kBold,
  kItalic,
  kUnderline,
  kText,  // caption, title or the text of an input
  kEnabled,
  kVisible,
  kChecked,
  kBackground,  // an input's background as #rrggbb; empty: the palette's
  kPicture,     // a picture compiled in under :/korvel/pictures/
  kHint,
  kMinimum,
  kMaximum,
  kItems,  // a drop-down list's lines, separated by kItemSeparator
  kFieldCount
};

inline constexpr char kFieldSeparator = '\t';
inline constexpr char kItemSeparator = '\x1f';
// Stands for a line break inside a field (the two-line hints).
inline constexpr char kLineBreak = '\x1e';

}  // namespace korvel::bench::widget_list
