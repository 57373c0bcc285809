// SPDX-License-Identifier: GPL-3.0-or-later
// The about box `AboutBox`: the program's name, credit and web links.
#pragma once

#include <functional>
#include <string>

#include "controls/form.h"

namespace korvel::ui {

class AboutBox {
 public:
  using LinkOpener = std::function<void(const std::string& address)>;

  // The box, hidden; its two links open their addresses with `open_link`.
  explicit AboutBox(LinkOpener open_link);
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  controls::Form& form() { return form_; }

  // Shows the box without blocking the main window, or brings it to the
  // front when it is already shown.
  // "О программе" (mnu_AboutClick).
  void Show() { form_.Show(); }

 private:
  controls::Form form_;
};

}  // namespace korvel::ui
