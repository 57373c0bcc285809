// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the Windows start-up benchmark: a bare Win32 program
// that creates the windows korvel's main window is made of, of the same
// classes and styles, at the same places, with the same texts, fonts,
// colours, pictures, menu and hints, directly with CreateWindowEx the way a
// hand-written program would: no form model, no renderer, no settings or
// histories to read, no other windows. The windows come from the list the
// benchmark writes (see win32_control_list.h), read from the file named by
// the first argument. Writes one line once the window is drawn and idle,
// then ends (see win32_drawn_and_idle.h).
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "win32_argument.h"
#include "win32_control_list.h"
#include "win32_drawn_and_idle.h"

namespace {

namespace list = korvel::bench::control_list;

std::wstring Wide(const std::string& utf8) {
  // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count is room enough: "é" is
  // 2 bytes and 1 unit, a character of 4 bytes becomes 2 units. The resize cuts the rest; for
  // empty text the call returns 0 and the result is empty.
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
      static_cast<int>(wide.size()))));
  return wide;
}

// Empty parts between separators are kept, but not one after the last separator: "a" followed by
// two separators gives "a" and "". Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

class Row {
 public:
  explicit Row(const std::string& line)
      : fields_(Split(line, list::kFieldSeparator)) {
    // Split drops an empty last field, so a line can come out short. Filling up to kFieldCount
    // lets the accessors index with each field of the list unchecked.
    fields_.resize(list::kFieldCount);
  }
  const std::string& operator[](list::Field field) const {
    return fields_[field];
  }
  std::wstring Text(list::Field field = list::kText) const {
    return Wide(fields_[field]);
  }
  // An empty field reads as 0, like a written 0. Where the difference counts, as for margins,
  // callers ask Has first.
  long Number(list::Field field) const {
    return std::strtol(fields_[field].c_str(), nullptr, 10);
  }
  bool Has(list::Field field) const { return !fields_[field].empty(); }
  bool Is(const char* kind) const { return fields_[list::kKind] == kind; }

 private:
  std::vector<std::string> fields_;
};

// How a window is painted, for its parent to do.
struct Look {
  COLORREF text = 0;
  int background = -1;  // a system colour index; -1 for the default
  HICON picture = nullptr;
  std::string drawn;  // an owner-drawn button: "button" or "flat"
};

// CreateChild fills this, and Paint reads it when a control asks its parent for colours or
// drawing. The main window has no entry.
std::map<HWND, Look> looks;
HWND main_window = nullptr;

// One font for each different one, as a hand-written program keeps them.
HFONT FontOf(const Row& row) {
  static std::map<std::string, HFONT> fonts;
  const std::string key = row[list::kFontFace] + '/' + row[list::kFontHeight] +
                          '/' + row[list::kFontWeight] + '/' +
                          row[list::kFontItalic] + '/' +
                          row[list::kFontUnderline];
  // A new key gets a null entry, and through the reference the font created below is stored in the
  // map. The fonts stay there until the process ends, since WM_SETFONT does not hand them over to
  // the window.
  HFONT& font = fonts[key];
  if (!font) {
    LOGFONTW logical{};
    logical.lfHeight = row.Number(list::kFontHeight);
    logical.lfWeight = row.Number(list::kFontWeight);
    logical.lfItalic = static_cast<BYTE>(row.Number(list::kFontItalic));
    logical.lfUnderline = static_cast<BYTE>(row.Number(list::kFontUnderline));
    logical.lfCharSet = static_cast<BYTE>(row.Number(list::kFontCharset));
    // At most 31 characters go into the 32 of lfFaceName; the rest was zeroed above, so the name
    // ends in a terminator even when cut.
    wcsncpy(logical.lfFaceName, row.Text(list::kFontFace).c_str(),
            LF_FACESIZE - 1);
    font = CreateFontIndirectW(&logical);
  }
  return font;
}

HICON Picture(const std::string& name, int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       Wide(name).c_str(), IMAGE_ICON, size,
                                       size, LR_SHARED));
}

void DrawButton(const DRAWITEMSTRUCT& item, const Look& look) {
  RECT rect = item.rcItem;
  if (look.drawn == "flat") {
    FillRect(item.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    DrawFrameControl(item.hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  wchar_t caption[256] = L"";
  GetWindowTextW(item.hwndItem, caption, 256);
  // Selected before the caption is measured, because the width depends on the font. The device
  // context is lent for this one drawing, so the old font goes back in at the end.
  const HGDIOBJ old = SelectObject(
      item.hDC,
      reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(item.hDC, caption, lstrlenW(caption), &text);
  // Centres the caption, or icon and caption together: the icon's 16 pixels and a gap of 4 make
  // 20, half of which is taken off the left. In a button 100 wide with a caption of 40, the
  // caption alone starts at 30; with a picture the icon starts at 20 and the caption at 40, ending
  // at 80.
  int left = rect.left + (rect.right - rect.left - text.cx) / 2;
  if (look.picture) {
    left -= 10;
    DrawIconEx(item.hDC, left, rect.top + (rect.bottom - rect.top - 16) / 2,
               look.picture, 16, 16, 0, nullptr, DI_NORMAL);
    left += 20;
  }
  RECT text_rect{left, rect.top, rect.right, rect.bottom};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, look.text);
  DrawTextW(item.hDC, caption, -1, &text_rect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(item.hDC, old);
}

// The colours and drawings the windows ask their parents for.
bool Paint(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      auto window = reinterpret_cast<HWND>(lparam);
      auto found = looks.find(window);
      // A drop-down box's edit line is painted as the box.
      if (found == looks.end()) found = looks.find(GetParent(window));
      if (found == looks.end() || found->second.background < 0) return false;
      const auto dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, found->second.text);
      SetBkColor(dc, GetSysColor(found->second.background));
      if (message == WM_CTLCOLORSTATIC) SetBkMode(dc, TRANSPARENT);
      result =
          reinterpret_cast<LRESULT>(GetSysColorBrush(found->second.background));
      return true;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      const auto found = looks.find(item.hwndItem);
      if (item.CtlType != ODT_BUTTON || found == looks.end()) return false;
      DrawButton(item, found->second);
      result = TRUE;
      return true;
    }
    default:
      return false;
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  LRESULT result = 0;
  if (Paint(message, wparam, lparam, result)) return result;
  if (message == WM_CLOSE && window == main_window) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Group boxes hold controls too, and the button's own procedure does not
// hand their requests on.
WNDPROC button_procedure = nullptr;
LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wparam,
                              LPARAM lparam) {
  LRESULT result = 0;
  if (Paint(message, wparam, lparam, result)) return result;
  if (message == WM_NCHITTEST) return HTCLIENT;
  return CallWindowProcW(button_procedure, window, message, wparam, lparam);
}

// The program's own classes: the main window and the windows that hold
// controls.
void RegisterClassOf(const std::wstring& name) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  // Looks among the system's classes and then this program's own, so "Edit" keeps its procedure
  // and a name seen before is not registered twice. What is left gets WindowProc, which answers
  // the colour and drawing requests of the controls inside.
  if (GetClassInfoExW(nullptr, name.c_str(), &window_class) ||
      GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &window_class)) {
    return;
  }
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = name.c_str();
  RegisterClassExW(&window_class);
}

HWND CreateMainWindow(const Row& row) {
  RegisterClassOf(row.Text(list::kClass));
  // Kept hidden until the children, fonts and menu are in place; wWinMain shows it.
  const HWND window = CreateWindowExW(
      static_cast<DWORD>(row.Number(list::kExtendedStyle)),
      row.Text(list::kClass).c_str(), row.Text().c_str(),
      static_cast<DWORD>(row.Number(list::kStyle)) & ~WS_VISIBLE,
      row.Number(list::kLeft), row.Number(list::kTop), row.Number(list::kWidth),
      row.Number(list::kHeight), nullptr, nullptr, GetModuleHandleW(nullptr),
      nullptr);
  for (auto [kind, size] : {std::pair{ICON_BIG, 32}, {ICON_SMALL, 16}}) {
    SendMessageW(window, WM_SETICON, kind,
                 reinterpret_cast<LPARAM>(Picture(row[list::kPicture], size)));
  }
  return window;
}

// The entries of the menu dropping from `parent` (empty: the bar), with
// the menus dropping from them.
void AddMenuEntries(HMENU menu, const std::string& parent,
                    const std::vector<Row>& entries) {
  for (const Row& row : entries) {
    if (row[list::kParent] != parent) continue;
    const std::wstring text = row.Text();
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    info.wID = static_cast<UINT>(row.Number(list::kId));
    info.fState = static_cast<UINT>(row.Number(list::kStyle));
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    // An entry has a menu of its own if some entry names it as parent. The first one found is
    // enough, since the recursive call goes over the whole list and adds them all. With entries 0
    // and 3 on the bar and 1 and 2 under 0, the outer call inserts 0 and 3, and the call for "0"
    // inserts 1 and 2.
    for (const Row& entry : entries) {
      if (entry[list::kParent] == row[list::kIndex]) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = CreatePopupMenu();
        AddMenuEntries(info.hSubMenu, row[list::kIndex], entries);
        break;
      }
    }
    // The count as position appends the entry, so the order of the list is the order of the menu.
    // An inserted submenu belongs to the menu from then on and is destroyed with it.
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE,
                    &info);
  }
}

HRGN RegionOf(const Row& row) {
  // Starts empty and grows by each rectangle; CombineRgn copies the shape, so the part can be
  // deleted. Fill passes the result to SetWindowRgn, which takes ownership, so it must not be
  // deleted afterwards.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const std::string& rectangle :
       Split(row[list::kRegion], list::kItemSeparator)) {
    long left = 0, top = 0, right = 0, bottom = 0;
    std::istringstream(rectangle) >> left >> top >> right >> bottom;
    HRGN part = CreateRectRgn(left, top, right, bottom);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

// What the window shows besides its text: list lines, tabs, a check mark,
// a picture, a range.
void Fill(HWND window, const Row& row, const std::vector<HWND>& windows) {
  const std::string& window_class = row[list::kClass];
  const std::vector<std::string> items =
      Split(row[list::kItems], list::kItemSeparator);
  if (window_class == "ComboBox") {
    for (const std::string& item : items) {
      SendMessageW(window, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    SetWindowTextW(window, row.Text().c_str());
    // The font has been set by now; WM_SETFONT works the heights out anew and would undo this.
    SendMessageW(window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 row.Number(list::kSecond));
  } else if (window_class == "SysTabControl32") {
    for (const std::string& tab : items) {
      std::wstring text = Wide(tab);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageW(window, TCM_INSERTITEMW,
                   SendMessageW(window, TCM_GETITEMCOUNT, 0, 0),
                   reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(window, TCM_SETCURSEL, row.Number(list::kFirst), 0);
    if (row.Has(list::kRegion)) SetWindowRgn(window, RegionOf(row), TRUE);
  } else if (window_class == "msctls_updown32") {
    SendMessageW(window, UDM_SETRANGE32, row.Number(list::kFirst),
                 row.Number(list::kSecond));
    if (row.Has(list::kBuddy)) {
      const HWND buddy = windows.at(row.Number(list::kBuddy));
      RECT edit;
      // Measured before UDM_SETBUDDY, which may narrow the edit to make room for the arrows. The
      // list has the sizes after that, so without the moves below the edit could be narrowed a
      // second time.
      GetWindowRect(buddy, &edit);
      SendMessageW(window, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
      // Both where the list has them.
      MapWindowPoints(nullptr, GetParent(buddy),
                      reinterpret_cast<POINT*>(&edit), 2);
      MoveWindow(buddy, edit.left, edit.top, edit.right - edit.left,
                 edit.bottom - edit.top, TRUE);
      MoveWindow(window, row.Number(list::kLeft), row.Number(list::kTop),
                 row.Number(list::kWidth), row.Number(list::kHeight), TRUE);
    }
  } else if (window_class == "Edit" && row.Has(list::kFirst)) {
    // Left margin in the low word, right in the high one: 2 and 18 give 0x00120002. Edits without
    // listed margins keep their own.
    SendMessageW(
        window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
        MAKELPARAM(row.Number(list::kFirst), row.Number(list::kSecond)));
  } else if (window_class == "Button" && row.Number(list::kChecked)) {
    SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
  } else if (window_class == "Static" && row.Has(list::kPicture)) {
    SendMessageW(window, STM_SETICON,
                 reinterpret_cast<WPARAM>(Picture(
                     row[list::kPicture], row.Number(list::kPictureSize))),
                 0);
  }
}

HWND CreateChild(const Row& row, const std::vector<HWND>& windows) {
  const std::wstring window_class = row.Text(list::kClass);
  RegisterClassOf(window_class);
  const DWORD style = static_cast<DWORD>(row.Number(list::kStyle));
  const bool drop_down = row[list::kClass] == "ComboBox";
  // A drop-down box gets its height with the list open, and its text later from Fill, when its
  // lines are in. The parent must already be in `windows`; at() throws otherwise. For a child the
  // menu argument carries the control's identifier.
  const HWND window = CreateWindowExW(
      static_cast<DWORD>(row.Number(list::kExtendedStyle)),
      window_class.c_str(), drop_down ? L"" : row.Text().c_str(), style,
      row.Number(list::kLeft), row.Number(list::kTop), row.Number(list::kWidth),
      drop_down ? row.Number(list::kFirst) : row.Number(list::kHeight),
      windows.at(row.Number(list::kParent)),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.Number(list::kId))),
      GetModuleHandleW(nullptr), nullptr);
  if (row.Has(list::kFontFace)) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(row)),
                 FALSE);
  }
  Look look;
  look.text = static_cast<COLORREF>(row.Number(list::kTextColour));
  // 0 is a valid system colour index, so a missing field must stay at -1 and not be read as 0.
  if (row.Has(list::kBackground)) {
    look.background = static_cast<int>(row.Number(list::kBackground));
  }
  look.drawn = row[list::kDrawn];
  if (row.Has(list::kPicture) && row.Has(list::kDrawn)) {
    look.picture = Picture(row[list::kPicture], 16);
  }
  looks[window] = look;
  if (row[list::kClass] == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) {
    // Each group box is of the same class, Button, and so had the same procedure; one variable
    // serves them all.
    button_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupBoxProc)));
  }
  Fill(window, row, windows);
  return window;
}

HWND CreateHintWindow(const Row& row, HWND owner) {
  const HWND tips = CreateWindowExW(
      static_cast<DWORD>(row.Number(list::kExtendedStyle)), TOOLTIPS_CLASSW,
      nullptr, static_cast<DWORD>(row.Number(list::kStyle)) & ~WS_VISIBLE,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
      nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, row.Number(list::kFirst));
  return tips;
}

void AddHint(HWND tips, const Row& row, const std::vector<HWND>& windows) {
  std::wstring text = row.Text();
  for (wchar_t& c : text) {
    if (c == static_cast<wchar_t>(list::kLineBreak)) c = L'\n';
  }
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = static_cast<UINT>(row.Number(list::kStyle));
  tool.hwnd = windows.at(row.Number(list::kParent));
  const std::string& id = row[list::kId];
  // "#5" is the window at position 5 of `windows`, given by its handle in this process; without
  // the mark the number is the identifier itself.
  tool.uId = id.starts_with('#')
                 ? reinterpret_cast<UINT_PTR>(
                       windows.at(std::strtoul(id.c_str() + 1, nullptr, 10)))
                 : std::strtoul(id.c_str(), nullptr, 10);
  tool.rect = {row.Number(list::kLeft), row.Number(list::kTop),
               row.Number(list::kLeft) + row.Number(list::kWidth),
               row.Number(list::kTop) + row.Number(list::kHeight)};
  tool.lpszText = text.data();
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::vector<Row> ReadRows(const std::wstring& path) {
  // A file that cannot be opened gives no rows, which wWinMain answers with code 2.
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) rows.emplace_back(line);
  }
  return rows;
}

void Dispatch(MSG& message) {
  // Handles Tab and the arrow keys between controls as a dialog does. When it returns true it has
  // processed the message itself, and a second dispatch would deliver it twice.
  if (IsDialogMessageW(main_window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<Row> rows = ReadRows(korvel::bench::ProgramArgument(1));
  if (rows.empty() || !rows.front().Is("window")) return 2;
  const INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX),
                                    ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                        ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
  // Before the first child: RegisterClassOf must find classes such as SysTabControl32 already
  // there, or it would register the name with WindowProc.
  InitCommonControlsEx(&common);

  main_window = CreateMainWindow(rows.front());
  // A window's position here must equal its number in the list, as parents, buddies and hints are
  // looked up by it. That is why each "child", "edit line" and "tips" line appends exactly one
  // handle, and "menu" and "tip" lines none.
  std::vector<HWND> windows{main_window};
  std::vector<Row> menu_entries;
  HWND tips = nullptr;
  for (const Row& row : rows) {
    if (row.Is("menu")) {
      menu_entries.push_back(row);
    } else if (row.Is("child")) {
      windows.push_back(CreateChild(row, windows));
    } else if (row.Is("edit line")) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(windows.at(row.Number(list::kParent)), &info);
      windows.push_back(info.hwndItem);
    } else if (row.Is("tips")) {
      tips = CreateHintWindow(row, main_window);
      windows.push_back(tips);
    } else if (row.Is("tip") && tips) {
      AddHint(tips, row, windows);
    }
  }
  // Adding the bar takes its height from the client area; the outer size stays as listed, and the
  // children, placed relative to the client area, move along with it.
  if (!menu_entries.empty()) {
    HMENU bar = CreateMenu();
    AddMenuEntries(bar, "", menu_entries);
    SetMenu(main_window, bar);
  }

  ShowWindow(main_window, SW_SHOW);
  // A plain window has no dialog manager to place the first focus.
  if (HWND first = GetNextDlgTabItem(main_window, nullptr, FALSE)) {
    SetFocus(first);
  }
  korvel::bench::RunUntilDrawnAndIdle(main_window, Dispatch);
}
