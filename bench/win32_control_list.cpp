// SPDX-License-Identifier: GPL-3.0-or-later
// Sets up the Windows start-up benchmark's input, in the folder of this
// program, where korvel's files are kept, and lists the windows korvel's
// main window is made of once its start-up has read them (see
// win32_control_list.h):
//   win32_control_list.exe EVERY-PAGE SHOWN-PAGE START-UP
// EVERY-PAGE names the file for the windows of every page, which the
// yardstick program creates as a hand-written program would and korvel
// makes as each page first shows; SHOWN-PAGE the file for those that stand
// at start-up, the shown page's alone. START-UP is "stored", a returning
// user's (korvel.ini with every option saved, passwords sealed, and full
// histories, written here), or "fresh", a first one (nothing written; the
// folder is expected to hold none of korvel's files).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win32_program.h"
#include "controls/control.h"
#include "controls/notebook.h"
#include "list_lines.h"
#include "platform/win32/wide_text.h"
#include "stored_files.h"
#include "win32_argument.h"
#include "win32_control_list.h"
#include "winview/look.h"

namespace {

namespace list = korvel::bench::control_list;
using korvel::controls::Control;
using korvel::controls::Kind;
using korvel::platform::Narrow;
using Fields = std::array<std::string, list::kFieldCount>;

std::string ClassOf(HWND window) {
  wchar_t name[256];
  GetClassNameW(window, name, 256);
  return Narrow(name);
}

std::string TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

// "paste-disabled" is PASTE_DISABLED; the program's icon is KORVEL.
std::string ResourceName(const std::string& picture) {
  if (picture == korvel::winview::kProgramPicture) return "KORVEL";
  std::string name = picture;
  for (char& c : name) {
    c = c == '-' ? '_' : static_cast<char>(std::toupper(c));
  }
  return name;
}

// Shows each page once, so that its windows stand, and then the one shown
// before.
void ShowEveryPage(korvel::controls::Form& form) {
  for (const auto& control : form.controls()) {
    auto* notebook =
        dynamic_cast<korvel::controls::TabbedNotebook*>(control.get());
    if (!notebook) continue;
    // Read before the loop, which moves the index: with three pages and the second shown, the loop
    // selects 0, 1 and 2, and the call after it goes back to 1.
    const std::size_t shown = notebook->page_index();
    for (std::size_t page = 0; page < notebook->children().size(); ++page) {
      notebook->SetPageIndex(page);
    }
    notebook->SetPageIndex(shown);
  }
}

// Collects the lines in lines_ and writes them out together at the end. A later line names an
// earlier window by the number Add gave it, so a window must be added before anything that refers
// to it is described. An object serves for one Write: a second would go on from the numbers and
// lines of the first.
class Writer {
 public:
  explicit Writer(const korvel::winview::FormWindow& form) : form_(form) {}

  void Write(const std::wstring& path) {
    const HWND window = form_.window();
    Fields fields = WindowFields(window, "window");
    RECT rect;
    GetWindowRect(window, &rect);
    fields[list::kLeft] = std::to_string(rect.left);
    fields[list::kTop] = std::to_string(rect.top);
    fields[list::kPicture] =
        ResourceName(std::string(korvel::winview::kProgramPicture));
    fields[list::kBackground] = std::to_string(COLOR_BTNFACE);
    // First, so that the main window gets index 0, which AddHints writes as the parent of the hint
    // window. The hints come last because their lines look up the windows they belong to in
    // indices_.
    Add(window, fields);
    if (HMENU menu = GetMenu(window)) AddMenu(menu, "");
    AddChildren(window);
    AddHints(form_.HintWindow());

    std::ofstream out(std::filesystem::path(path),
                      std::ios::binary | std::ios::trunc);
    for (const Fields& line : lines_) {
      korvel::bench::WriteLine(out, line, list::kFieldSeparator);
    }
    // A stream that failed to open or to write stays failed, so this one test after the last line
    // covers the steps before it.
    if (!out.flush()) throw std::runtime_error("cannot write the list");
  }

 private:
  Fields WindowFields(HWND window, const char* kind) {
    Fields fields;
    fields[list::kKind] = kind;
    fields[list::kClass] = ClassOf(window);
    // Written as a signed number: a style with the top bit set, such as WS_POPUP (0x80000000),
    // appears as -2147483648, and the reader's cast to DWORD gives the same bits back.
    fields[list::kStyle] = std::to_string(GetWindowLongW(window, GWL_STYLE));
    fields[list::kExtendedStyle] =
        std::to_string(GetWindowLongW(window, GWL_EXSTYLE));
    RECT rect;
    GetWindowRect(window, &rect);
    fields[list::kWidth] = std::to_string(rect.right - rect.left);
    fields[list::kHeight] = std::to_string(rect.bottom - rect.top);
    fields[list::kText] = TextOf(window);
    return fields;
  }

  // Gives the window the next number, its position among the windows listed so far. The yardstick
  // program does not read the number but appends each window to a vector, so each call here must
  // match one append there, in the same order. Menu entries and single hints bypass this method
  // and take no window number.
  void Add(HWND window, Fields& fields) {
    const int index = static_cast<int>(indices_.size());
    indices_[window] = index;
    fields[list::kIndex] = std::to_string(index);
    lines_.push_back(fields);
  }

  // Lists the entries depth first, each before the menu dropping from it. The counter runs on
  // through the recursion, so numbers are unique over all menus: with two commands under the first
  // bar entry, that entry is 0, the commands are 1 and 2 with parent "0", and the next bar entry
  // is 3.
  void AddMenu(HMENU menu, const std::string& parent) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[256] = L"";
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
      info.dwTypeData = text;
      info.cch = 256;
      GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
      Fields fields;
      fields[list::kKind] = "menu";
      fields[list::kIndex] = std::to_string(menu_entries_++);
      fields[list::kParent] = parent;
      fields[list::kStyle] = std::to_string(info.fState);
      fields[list::kId] = std::to_string(info.wID);
      fields[list::kText] = Narrow(text);
      lines_.push_back(fields);
      if (info.hSubMenu) AddMenu(info.hSubMenu, fields[list::kIndex]);
    }
  }

  // In the order of their creation, which the dialog manager's Tab follows.
  void AddChildren(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      Fields fields = WindowFields(child, "child");
      fields[list::kParent] = std::to_string(indices_.at(parent));
      fields[list::kId] = std::to_string(GetDlgCtrlID(child));
      RECT rect;
      GetWindowRect(child, &rect);
      // The rectangle comes in screen coordinates, but CreateWindowExW takes a child's place
      // relative to its parent's client area. The 2 converts both corners, the RECT being read as
      // two points.
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
      fields[list::kLeft] = std::to_string(rect.left);
      fields[list::kTop] = std::to_string(rect.top);
      DescribeFont(child, fields);
      DescribeLook(child, fields);
      DescribeContent(child, fields);
      // Before the descent: the recursive call looks its parent up with at(), which throws for a
      // window not yet numbered.
      Add(child, fields);
      // The box's inner windows are not listed as children, because creating a ComboBox makes
      // them; a "child" line would have the yardstick program create a second edit line.
      if (fields[list::kClass] == "ComboBox") {
        AddEditLine(child);
      } else {
        AddChildren(child);
      }
    }
  }

  // A drop-down box makes its own edit line, which the hints know of.
  void AddEditLine(HWND drop_down) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!GetComboBoxInfo(drop_down, &info) || !info.hwndItem) return;
    Fields fields;
    fields[list::kKind] = "edit line";
    fields[list::kParent] = std::to_string(indices_.at(drop_down));
    Add(info.hwndItem, fields);
  }

  static void DescribeFont(HWND window, Fields& fields) {
    const auto font =
        reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    // A window that uses the system font answers WM_GETFONT with null. Its font fields stay empty,
    // and the yardstick program then sends it no WM_SETFONT.
    if (!font || !GetObjectW(font, sizeof(logical), &logical)) return;
    fields[list::kFontFace] = Narrow(logical.lfFaceName);
    fields[list::kFontHeight] = std::to_string(logical.lfHeight);
    fields[list::kFontWeight] = std::to_string(logical.lfWeight);
    fields[list::kFontItalic] = std::to_string(logical.lfItalic);
    fields[list::kFontUnderline] = std::to_string(logical.lfUnderline);
    fields[list::kFontCharset] = std::to_string(logical.lfCharSet);
  }

  // The colours the renderer paints the window in, and its picture.
  void DescribeLook(HWND window, Fields& fields) const {
    const Control* control = form_.ControlOf(window);
    if (!control) return;
    fields[list::kTextColour] =
        std::to_string(korvel::winview::TextColourOf(control->font().colour));
    const bool input =
        fields[list::kClass] == "Edit" || fields[list::kClass] == "ComboBox";
    fields[list::kBackground] = std::to_string(
        input ? korvel::winview::SystemColourIndex(control->colour())
              : COLOR_BTNFACE);
    const auto* button = dynamic_cast<const korvel::controls::Button*>(control);
    const auto* image = dynamic_cast<const korvel::controls::Image*>(control);
    std::string picture = button ? button->picture() : "";
    if (image) picture = image->picture();
    // A button changes its picture with its state: "paste" on a disabled button becomes
    // "paste-disabled", while an image keeps its name.
    if (!picture.empty() && button && !control->enabled()) {
      picture += "-disabled";
    }
    if (!picture.empty()) {
      fields[list::kPicture] = ResourceName(picture);
      fields[list::kPictureSize] =
          image ? std::to_string(
                      std::max(control->place().width, control->place().height))
                : "16";
    }
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // The type is a number in the low bits of the style, not a set of flags, so these bits are
    // masked out and compared as a whole; testing BS_OWNERDRAW with & alone would match other
    // types as well.
    if (fields[list::kClass] == "Button" &&
        (style & BS_TYPEMASK) == BS_OWNERDRAW) {
      fields[list::kDrawn] =
          control->kind() == Kind::kSpeedButton ? "flat" : "button";
    }
    if (control->kind() == Kind::kSpinEdit && fields[list::kClass] == "Edit") {
      const auto margins =
          static_cast<DWORD>(SendMessageW(window, EM_GETMARGINS, 0, 0));
      fields[list::kFirst] = std::to_string(LOWORD(margins));
      fields[list::kSecond] = std::to_string(HIWORD(margins));
    }
  }

  void DescribeContent(HWND window, Fields& fields) const {
    const std::string& window_class = fields[list::kClass];
    if (window_class == "Button") {
      fields[list::kChecked] =
          std::to_string(SendMessageW(window, BM_GETCHECK, 0, 0));
    } else if (window_class == "ComboBox") {
      std::vector<std::string> items;
      const auto count = SendMessageW(window, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(
                              SendMessageW(window, CB_GETLBTEXTLEN, i, 0)) +
                              1,
                          L'\0');
        SendMessageW(window, CB_GETLBTEXT, i,
                     reinterpret_cast<LPARAM>(item.data()));
        items.push_back(Narrow(item.c_str()));
      }
      fields[list::kItems] = korvel::bench::Joined(items, list::kItemSeparator);
      RECT open;
      SendMessageW(window, CB_GETDROPPEDCONTROLRECT, 0,
                   reinterpret_cast<LPARAM>(&open));
      // The height with the list open, since CreateWindowExW takes a drop-down box's height to
      // include its list. For a box 21 high closed and 221 open, kHeight has 21 and kFirst 221,
      // which the reader passes on.
      fields[list::kFirst] = std::to_string(open.bottom - open.top);
      fields[list::kSecond] = std::to_string(
          SendMessageW(window, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    } else if (window_class == "SysTabControl32") {
      std::vector<std::string> tabs;
      const auto count = SendMessageW(window, TCM_GETITEMCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(window, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        tabs.push_back(Narrow(text));
      }
      fields[list::kItems] = korvel::bench::Joined(tabs, list::kItemSeparator);
      fields[list::kFirst] =
          std::to_string(SendMessageW(window, TCM_GETCURSEL, 0, 0));
      fields[list::kRegion] = RegionOf(window);
    } else if (window_class == "msctls_updown32") {
      int low = 0;
      int high = 0;
      SendMessageW(window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                   reinterpret_cast<LPARAM>(&high));
      fields[list::kFirst] = std::to_string(low);
      fields[list::kSecond] = std::to_string(high);
      const auto buddy =
          reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0));
      // An edit that was not listed before its up-down control has no number yet; the field then
      // stays empty and the yardstick program sets no buddy.
      if (indices_.contains(buddy)) {
        fields[list::kBuddy] = std::to_string(indices_.at(buddy));
      }
    }
  }

  static std::string RegionOf(HWND window) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    std::string rectangles;
    if (GetWindowRgn(window, region) != ERROR) {
      // The first call, without a buffer, returns the size needed; the second fills it. A header
      // with the count is followed by the rectangles, which come out as, say, "0 0 80 20" and "0
      // 20 300 200" with kItemSeparator between them. A window without a region gives an empty
      // string, which the reader takes as none to set.
      const DWORD size = GetRegionData(region, 0, nullptr);
      std::vector<char> buffer(size);
      auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
      GetRegionData(region, size, data);
      const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        if (!rectangles.empty()) rectangles += list::kItemSeparator;
        rectangles += std::to_string(rects[i].left) + ' ' +
                      std::to_string(rects[i].top) + ' ' +
                      std::to_string(rects[i].right) + ' ' +
                      std::to_string(rects[i].bottom);
      }
    }
    DeleteObject(region);
    return rectangles;
  }

  void AddHints(HWND tips) {
    if (!tips) return;
    Fields fields = WindowFields(tips, "tips");
    fields[list::kParent] = "0";
    fields[list::kFirst] =
        std::to_string(SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
    Add(tips, fields);
    const auto count = SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[1024] = L"";
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.lpszText = text;
      SendMessageW(tips, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool));
      Fields tip;
      tip[list::kKind] = "tip";
      tip[list::kParent] = std::to_string(indices_.at(tool.hwnd));
      tip[list::kStyle] = std::to_string(tool.uFlags);
      // With TTF_IDISHWND the identifier is a window handle, which means nothing in another
      // process. It is written as the window's number instead, "#5" for window 5, and the mark
      // tells it from a plain identifier 5.
      tip[list::kId] = tool.uFlags & TTF_IDISHWND
                           ? "#" + std::to_string(indices_.at(
                                       reinterpret_cast<HWND>(tool.uId)))
                           : std::to_string(tool.uId);
      tip[list::kLeft] = std::to_string(tool.rect.left);
      tip[list::kTop] = std::to_string(tool.rect.top);
      tip[list::kWidth] = std::to_string(tool.rect.right - tool.rect.left);
      tip[list::kHeight] = std::to_string(tool.rect.bottom - tool.rect.top);
      std::string hint = Narrow(text);
      // The reader ends an entry at a line break, so one inside the hint would split it in two;
      // AddHint in the yardstick program turns the character back.
      std::replace(hint.begin(), hint.end(), '\n', list::kLineBreak);
      tip[list::kText] = hint;
      lines_.push_back(tip);
    }
  }

  const korvel::winview::FormWindow& form_;
  std::vector<Fields> lines_;
  std::map<HWND, int> indices_;
  int menu_entries_ = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring every_page = korvel::bench::ProgramArgument(1);
  const std::wstring shown_page = korvel::bench::ProgramArgument(2);
  const std::wstring start_up = korvel::bench::ProgramArgument(3);
  if (every_page.empty() || shown_page.empty() ||
      (start_up != L"stored" && start_up != L"fresh")) {
    return 2;
  }
  if (start_up == L"stored") {
    korvel::bench::WriteStoredFiles("C:\\downloads\\project-");
  }
  return korvel::app::RunOnWindows(
      [&](const korvel::winview::FormWindow& main_window) {
        Writer(main_window).Write(shown_page);
        ShowEveryPage(main_window.form());
        Writer(main_window).Write(every_page);
        ExitProcess(0);
      });
}
