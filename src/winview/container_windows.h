// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows controls that hold other controls: group boxes, panels and the
// tabbed notebook with its pages.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "controls/notebook.h"
#include "winview/control_window.h"

namespace korvel::winview {

// Group box and panel: windows that hold other controls.
class ContainerWindow : public ControlWindow {
 public:
  ContainerWindow(controls::Control& model, const Site& site);

 protected:
  std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wparam,
                                   LPARAM lparam) override;
};

class PageWindow;

// The tabbed notebook: a tab control with a page window for each page. The
// pages stand beside the tab control, right after it in the focus order,
// where its client area starts; the tab control leaves that area to them.
class NotebookWindow : public ControlWindow {
 public:
  static constexpr POINT kPageOrigin{4, 24};

  NotebookWindow(controls::TabbedNotebook& model, const Site& site);
  void Mirror(controls::Property property) override;
  std::optional<LRESULT> OnNotify(const NMHDR& header) override;

  // The window on which the controls of the page stand.
  std::unique_ptr<PageWindow> AddPage(controls::Page& page, const Site& site);
  // The page's tab shows the page's caption.
  void ShowCaption(const PageWindow& page);
  // Where the tab of a page is, in the tab control.
  RECT TabRect(const controls::Page& page) const;

 protected:
  void Place() override;

 private:
  // Where the pages stand, in the tab control.
  RECT PageArea() const;
  void PlacePage(HWND page) const;
  void ShowCurrentPage();

  controls::TabbedNotebook& notebook_;
  std::vector<PageWindow*> pages_;
};

class PageWindow : public ControlWindow {
 public:
  PageWindow(controls::Page& model, NotebookWindow& notebook, int index,
             const Site& site);
  void Mirror(controls::Property property) override;
  int index() const { return index_; }

 protected:
  void Place() override {}  // the notebook places its pages

 private:
  NotebookWindow& notebook_;
  int index_;
};

}  // namespace korvel::winview
