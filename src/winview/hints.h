// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up hints of one window: a tooltip for each control whose hint
// shows, on one or more lines.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::winview {

class Hints {
 public:
  // The tooltip window of the form's window.
  explicit Hints(HWND form);
  Hints(const Hints&) = delete;
  Hints& operator=(const Hints&) = delete;
  ~Hints();

  HWND window() const { return tips_; }

  // Shows the control's hint over its windows while its hint shows, nothing
  // otherwise; again after the control has moved. A disabled control gets
  // no mouse messages, so its hint also hangs on its place in its parent.
  void Follow(const controls::Control& control, const std::vector<HWND>& parts);

  // The text that pops up over a window; empty when none does.
  std::wstring TextOver(HWND part) const;

 private:
  HWND form_;
  HWND tips_;
};

}  // namespace korvel::winview
