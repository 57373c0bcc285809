// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/container_windows.h"

#include <commctrl.h>

#include <memory>
#include <optional>

#include "winview/look.h"

namespace korvel::winview {

using controls::Kind;
using controls::Property;

// ---------------------------------------------------------------------------
// Containers.

ContainerWindow::ContainerWindow(controls::Control& model, const Site& site)
    : ControlWindow(model, CaptionShown::kWithAccessKeys) {
  // Only a group box uses a system class; a model of another kind becomes a panel.
  // WS_EX_CONTROLPARENT lets the dialog manager step into the controls inside.
  if (model.kind() == Kind::kGroupBox) {
    Adopt(Create(site, L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT), true);
  } else {
    Adopt(Create(site, kPanelClass, 0, WS_EX_CONTROLPARENT), true);
  }
}

std::optional<LRESULT> ContainerWindow::OnMessage(HWND window, UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam) {
  // Controls inside send their commands and drawing requests to this window as their parent, so
  // these are passed on before anything else.
  if (auto routed = RouteToControl(message, wparam, lparam)) return routed;
  switch (message) {
    case WM_NCHITTEST:
      // A group box lets the mouse through to what lies below; the hints of
      // the disabled controls inside it need the mouse here.
      return HTCLIENT;
    case WM_PAINT:
      // A group box falls through to the system's own painting.
      if (model().kind() == Kind::kPanel) {
        // A lowered outer and a raised inner bevel.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT rect;
        GetClientRect(window, &rect);
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rect, -1, -1);
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

NotebookWindow::NotebookWindow(controls::TabbedNotebook& model,
                               const Site& site)
    : ControlWindow(model), notebook_(model) {
  // The pages are siblings of the tab control, and WS_CLIPSIBLINGS keeps it from painting over
  // them.
  Adopt(Create(site, WC_TABCONTROLW, WS_CLIPSIBLINGS | TabStop(model)), true);
}

std::unique_ptr<PageWindow> NotebookWindow::AddPage(controls::Page& page,
                                                    const Site& site) {
  // The page's number is its position in pages_ and its tab's index alike; the other methods rely
  // on the two staying equal.
  const int index = static_cast<int>(pages_.size());
  const std::wstring caption = CaptionText(page.caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(hwnd(), TCM_INSERTITEMW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
  // The page is placed in the coordinates of the notebook's parent, so site must name that same
  // parent. The caller owns the page, while pages_ keeps a bare pointer that must stay valid as
  // long as the notebook uses it.
  auto window = std::make_unique<PageWindow>(page, *this, index, site);
  pages_.push_back(window.get());
  PlacePage(window->hwnd());
  // Create() makes windows visible, so a page that is not the current one has to be hidden here.
  ShowCurrentPage();
  return window;
}

void NotebookWindow::ShowCaption(const PageWindow& page) {
  const std::wstring caption = CaptionText(page.model().caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(hwnd(), TCM_SETITEMW, static_cast<WPARAM>(page.index()),
               reinterpret_cast<LPARAM>(&item));
}

// A page that is not in this notebook gives an empty rect.
RECT NotebookWindow::TabRect(const controls::Page& page) const {
  RECT rect{};
  for (const PageWindow* window : pages_) {
    if (&window->model() == &page) {
      SendMessageW(hwnd(), TCM_GETITEMRECT,
                   static_cast<WPARAM>(window->index()),
                   reinterpret_cast<LPARAM>(&rect));
    }
  }
  return rect;
}

void NotebookWindow::Mirror(Property property) {
  ControlWindow::Mirror(property);
  // The base class shows or hides only the tab control; the pages, being siblings, have to follow
  // separately.
  if (property == Property::kPage || property == Property::kVisible) {
    ShowCurrentPage();
  }
}

std::optional<LRESULT> NotebookWindow::OnNotify(const NMHDR& header) {
  if (header.code != TCN_SELCHANGE) return std::nullopt;
  const LRESULT index = SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0);
  if (index >= 0) notebook_.SetPageIndex(static_cast<std::size_t>(index));
  // Reads the index back from the model, so the tab and the page shown follow what the model holds
  // after the call. TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not loop.
  ShowCurrentPage();
  return 0;
}

// The tab control gives up the pages' area, so that the pages beside it
// show there although it comes first in the focus order.
void NotebookWindow::Place() {
  const controls::Place& place = model().place();
  MoveWindow(hwnd(), place.left, place.top, place.width, place.height, TRUE);
  const RECT page = PageArea();
  // Region coordinates count from the window's own corner. At 300 by 200 the hole runs from (4,
  // 24) to (296, 196), leaving the tab strip and a border of 4.
  HRGN shape = CreateRectRgn(0, 0, place.width, place.height);
  HRGN hole = CreateRectRgn(page.left, page.top, page.right, page.bottom);
  CombineRgn(shape, shape, hole, RGN_DIFF);
  DeleteObject(hole);
  // The system owns the shape from here on, so it is not deleted as the hole is.
  SetWindowRgn(hwnd(), shape, TRUE);
  for (PageWindow* window : pages_) PlacePage(window->hwnd());
}

RECT NotebookWindow::PageArea() const {
  const controls::Place& place = model().place();
  // kPageOrigin.x is the margin on the left, right and bottom; only the top uses y, to clear the
  // tabs.
  return {kPageOrigin.x, kPageOrigin.y, place.width - kPageOrigin.x,
          place.height - kPageOrigin.x};
}

void NotebookWindow::PlacePage(HWND page) const {
  const controls::Place& place = model().place();
  const RECT area = PageArea();
  // A notebook of 300 by 200 at (10, 20) has its pages at (14, 44), 292 by 172 in size.
  MoveWindow(page, place.left + area.left, place.top + area.top,
             area.right - area.left, area.bottom - area.top, TRUE);
}

void NotebookWindow::ShowCurrentPage() {
  const auto current = static_cast<int>(notebook_.page_index());
  if (SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0) != current) {
    SendMessageW(hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(current), 0);
  }
  for (PageWindow* window : pages_) {
    // A page shows only if it is current and both it and the notebook are visible; an index that
    // matches no page hides them all.
    const bool shown = window->index() == current && model().visible() &&
                       window->model().visible();
    ShowWindow(window->hwnd(), shown ? SW_SHOWNA : SW_HIDE);
  }
}

PageWindow::PageWindow(controls::Page& model, NotebookWindow& notebook,
                       int index, const Site& site)
    : ControlWindow(model), notebook_(notebook), index_(index) {
  // Not subclassed: the page class's own procedure already routes the messages of the controls on
  // it.
  Adopt(Create(site, kPageClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT), false);
}

void PageWindow::Mirror(Property property) {
  switch (property) {
    case Property::kCaption:
      notebook_.ShowCaption(*this);
      break;
    case Property::kVisible:
      // Left to the notebook, since the base class would show a visible page even when another one
      // is current.
      notebook_.Mirror(Property::kPage);
      break;
    case Property::kEnabled:
    case Property::kFont:
      ControlWindow::Mirror(property);
      break;
    default:  // the notebook places its pages
      break;
  }
}

}  // namespace korvel::winview
