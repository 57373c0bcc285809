// SPDX-License-Identifier: GPL-3.0-or-later
// A tabbed notebook: pages on one row of tabs, one page shown.
#pragma once

#include <cstddef>
#include <string>

#include "controls/control.h"

namespace korvel::controls {

class Page : public Control {
 public:
  Page(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kPage) {}
};

class TabbedNotebook : public Control {
 public:
  TabbedNotebook(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kTabbedNotebook) {}

  // The page index shown; the pages are the children in order.
  std::size_t page_index() const { return page_index_; }
  void SetPageIndex(std::size_t index);

 private:
  std::size_t page_index_ = 0;
};

// Whether each page the control stands on (itself, when it is a page) is
// the one its notebook shows.
bool OnShownPage(const Control& control);

}  // namespace korvel::controls
