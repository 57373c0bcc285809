// SPDX-License-Identifier: GPL-3.0-or-later
// The text typed into an edit or a drop-down box's text line, for the
// windows of both.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/win32/wide_text.h"
#include "winview/control_window.h"

namespace korvel::winview {

// What was typed into an edit, or into a drop-down box's text line, and
// where the caret stood, counted from the end of the text. When the model
// keeps another text than the one typed (a character the code page lacks
// becomes "?"), the window shows the model's and the caret goes back to the
// same distance from the end, where typing goes on, not to the start.
class Typed {
 public:
  Typed(HWND window, bool drop_down)
      : window_(window), drop_down_(drop_down), text_(WindowText(window)) {
    DWORD end = 0;
    SendMessageW(window, drop_down ? CB_GETEDITSEL : EM_GETSEL, 0,
                 reinterpret_cast<LPARAM>(&end));
    from_end_ = text_.size() - std::min<std::size_t>(end, text_.size());
  }

  std::string text() const { return platform::Narrow(text_); }

  void PutCaretBack() const {
    const std::wstring shown = WindowText(window_);
    if (shown == text_) return;
    const std::size_t length = shown.size();
    const auto caret = static_cast<WORD>(length - std::min(from_end_, length));
    if (drop_down_) {
      SendMessageW(window_, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
    } else {
      SendMessageW(window_, EM_SETSEL, caret, caret);
    }
  }

 private:
  HWND window_;
  bool drop_down_;
  std::wstring text_;
  std::size_t from_end_ = 0;
};

}  // namespace korvel::winview
