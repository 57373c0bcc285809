// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/hints.h"

#include <commctrl.h>

#include "platform/win32/wide_text.h"

namespace korvel::winview {
namespace {

// Wide enough for the longest line of any hint; a hint breaks only where its
// text has a line break.
constexpr int kHintWidth = 1000;

TTTOOLINFOW ToolOver(HWND owner, HWND part) {
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(part);
  return tool;
}

// The same hint on the part's place in its parent, which gets the mouse
// messages while the part is disabled. It goes by the part's identifier:
// the tooltip takes a window's handle for the tool over that window.
TTTOOLINFOW ToolOnPlace(HWND part) {
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = GetParent(part);
  tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(part));
  GetWindowRect(part, &tool.rect);
  MapWindowPoints(nullptr, tool.hwnd, reinterpret_cast<POINT*>(&tool.rect), 2);
  return tool;
}

void Put(HWND tips, TTTOOLINFOW tool, std::wstring& text) {
  tool.lpszText = text.data();
  TTTOOLINFOW known = tool;
  known.lpszText = nullptr;
  if (SendMessageW(tips, TTM_GETTOOLINFOW, 0,
                   reinterpret_cast<LPARAM>(&known))) {
    SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace

Hints::Hints(HWND form)
    : form_(form),
      tips_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, form, nullptr,
                            GetModuleHandleW(nullptr), nullptr)) {
  // With a width, the pop-up breaks the lines where the hint breaks them.
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, kHintWidth);
}

Hints::~Hints() {
  if (IsWindow(tips_)) DestroyWindow(tips_);
}

void Hints::Follow(const controls::Control& control,
                   const std::vector<HWND>& parts) {
  std::wstring text =
      control.HintShown() ? platform::Widen(control.hint()) : std::wstring();
  for (HWND part : parts) {
    for (const TTTOOLINFOW& tool : {ToolOver(form_, part), ToolOnPlace(part)}) {
      if (text.empty()) {
        SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
      } else {
        Put(tips_, tool, text);
      }
    }
  }
}

std::wstring Hints::TextOver(HWND part) const {
  std::wstring text(1024, L'\0');
  TTTOOLINFOW tool = ToolOver(form_, part);
  tool.lpszText = text.data();
  SendMessageW(tips_, TTM_GETTEXTW, text.size(),
               reinterpret_cast<LPARAM>(&tool));
  text.resize(wcslen(text.c_str()));
  return text;
}

}  // namespace korvel::winview
