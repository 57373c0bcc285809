// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the main window's controls stand, as the Win32 renderer
// builds them, for the scripts that drive korvel.exe by mouse: a line
// "client WIDTH HEIGHT" for the window's client area, then one line
// "NAME X Y" per control with a window of its own and per page's tab, X and
// Y its middle in the client area. Run it where korvel.exe runs (the same
// display, fonts and system), since the tabs' widths follow the font.
#include <windows.h>

#include <cstdio>

#include "controls/form.h"
#include "controls/notebook.h"
#include "ui/main_window.h"
#include "winview/form_window.h"

namespace {

using korvel::controls::Control;
using korvel::winview::FormWindow;

void PrintMiddle(const std::string& name, const RECT& rect) {
  std::printf("%s %ld %ld\n", name.c_str(), (rect.left + rect.right) / 2,
              (rect.top + rect.bottom) / 2);
}

void PrintPlaces(const FormWindow& window, const Control& parent) {
  for (const Control* control : parent.children()) {
    if (const auto* page =
            dynamic_cast<const korvel::controls::Page*>(control)) {
      RECT tab = window.TabOf(*page);
      const RECT notebook = window.BoundsOf(*page->parent());
      OffsetRect(&tab, notebook.left, notebook.top);
      PrintMiddle(page->name(), tab);
    } else if (window.WindowOf(*control)) {
      PrintMiddle(control->name(), window.BoundsOf(*control));
    }
    PrintPlaces(window, *control);
  }
}

}  // namespace

int wmain() {
  korvel::ui::MainWindow main_window;
  // Every page's windows, where each will stand once its page shows.
  const FormWindow window(main_window.form(),
                          {.pages = FormWindow::Pages::kEvery});
  RECT client;
  GetClientRect(window.window(), &client);
  std::printf("client %ld %ld\n", client.right, client.bottom);
  PrintPlaces(window, main_window.form());
  return 0;
}
