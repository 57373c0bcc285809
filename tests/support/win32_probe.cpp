// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32_probe.h"

#include <commctrl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include "controls/notebook.h"
#include "platform/win32/wide_text.h"
#include "winview/look.h"
#include "winview/message_loop.h"

namespace korvel::testing {
namespace {

using controls::Kind;
using platform::Narrow;
using platform::Widen;
using winview::WindowText;

// Turns control names into the windows, tabs and menu commands of a FormWindow, reads their state
// back from Windows and plays a user's clicks and keys on them. Names go through Named(), which
// throws for an unknown one, and mostly on to WindowOf(), which also throws for a control without
// a window; Exists() answers false instead. Readers send messages and get their answer at once,
// while input is posted and followed by winview::ProcessPending(). Later() alone posts without
// processing, so its action waits for the next message loop.
constexpr UINT kRunLater = WM_APP;
constexpr wchar_t kLaterClass[] = L"KorvelProbeLater";

LRESULT CALLBACK LaterProc(HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam) {
  if (message == kRunLater) {
    // The message carries ownership of the heap copy that Later() made; taking it back here frees
    // it once the action has run.
    std::unique_ptr<std::function<void()>> action(
        reinterpret_cast<std::function<void()>*>(lparam));
    (*action)();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateLaterWindow() {
  // Every probe makes a window of its own, but a class name can be registered only once in a
  // process.
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = LaterProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kLaterClass;
    RegisterClassExW(&window_class);
  });
  // A message-only window is never shown. It belongs to the thread that builds the probe, so the
  // actions run on that thread.
  return CreateWindowExW(0, kLaterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// COLORREF keeps red in its lowest byte and Rgb in its highest: 0x563412 becomes 0x123456.
Rgb ToRgb(COLORREF colour) {
  return (Rgb{GetRValue(colour)} << 16) | (Rgb{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

POINT Centre(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The kinds whose window text marks an access key, which Text() removes. In the other kinds, such
// as an edit, an ampersand is plain text and has to stay.
bool ShowsAccessKeys(Kind kind) {
  switch (kind) {
    case Kind::kCheckBox:
    case Kind::kRadioButton:
    case Kind::kPushButton:
    case Kind::kBitBtn:
    case Kind::kSpeedButton:
    case Kind::kGroupBox:
      return true;
    default:
      return false;
  }
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::kTab:
      return VK_TAB;
    case Key::kEnter:
      return VK_RETURN;
    case Key::kEscape:
      return VK_ESCAPE;
    case Key::kSpace:
      return VK_SPACE;
    case Key::kUp:
      return VK_UP;
    case Key::kDown:
      return VK_DOWN;
    case Key::kPageUp:
      return VK_PRIOR;
    case Key::kPageDown:
      return VK_NEXT;
    case Key::kBackspace:
      return VK_BACK;
    case Key::kDelete:
      break;
  }
  return VK_DELETE;
}

// Text() uses this position as the tab's index, so the parent's children and its tabs must keep
// the same order.
std::size_t PageIndex(const controls::Control& page) {
  const auto& pages = page.parent()->children();
  return static_cast<std::size_t>(std::find(pages.begin(), pages.end(), &page) -
                                  pages.begin());
}

}  // namespace

Win32Probe::Win32Probe(const winview::FormWindow& window)
    : window_(window), later_(CreateLaterWindow()) {}

// Members are initialised in the order of their declaration, so own_ holds the window before
// window_ is bound to it. Declaring them the other way round would dereference an empty pointer.
Win32Probe::Win32Probe(std::unique_ptr<winview::FormWindow> window)
    : own_(std::move(window)), window_(*own_), later_(CreateLaterWindow()) {}

std::unique_ptr<ViewProbe> Win32Probe::Show(
    controls::Form& form, std::function<void()> beep,
    controls::FormRenderer::Pages pages) {
  auto window = std::make_unique<winview::FormWindow>(
      form,
      winview::FormWindow::Options{.beep = std::move(beep), .pages = pages});
  // std::make_unique cannot reach the private constructor.
  return std::unique_ptr<ViewProbe>(new Win32Probe(std::move(window)));
}

// Windows lets only the thread that created a window destroy it, so the probe has to end on the
// thread that built it.
Win32Probe::~Win32Probe() { DestroyWindow(later_); }

controls::Control& Win32Probe::Named(std::string_view name) const {
  controls::Control* control = window_.form().Find(std::string(name));
  if (!control) throw std::logic_error("no control " + std::string(name));
  return *control;
}

HWND Win32Probe::WindowOf(std::string_view name) const {
  const HWND window = window_.WindowOf(Named(name));
  if (!window) throw std::logic_error("no window for " + std::string(name));
  return window;
}

bool Win32Probe::Exists(std::string_view name) const {
  const controls::Control* control = window_.form().Find(std::string(name));
  if (!control) return false;
  // Menu items and the main menu have no control window: an item exists when it has a non-zero
  // command, the main menu when the form's window carries a menu bar.
  if (control->kind() == Kind::kMenuItem) return window_.CommandOf(*control);
  if (control->kind() == Kind::kMainMenu) return GetMenu(window_.window());
  return window_.WindowOf(*control) != nullptr;
}

std::string Win32Probe::Text(std::string_view name) const {
  const controls::Control& control = Named(name);
  switch (control.kind()) {
    case Kind::kPage: {
      wchar_t caption[256] = L"";
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption;
      item.cchTextMax = 256;
      // The caption belongs to the tab control, which is the page's parent, so that window is
      // asked by index.
      SendMessageW(window_.WindowOf(*control.parent()), TCM_GETITEMW,
                   PageIndex(control), reinterpret_cast<LPARAM>(&item));
      return Narrow(winview::ShownCaption(caption));
    }
    case Kind::kMenuItem: {
      wchar_t caption[256] = L"";
      // By command, the item is found in submenus too, so its position does not matter.
      GetMenuStringW(GetMenu(window_.window()), window_.CommandOf(control),
                     caption, 256, MF_BYCOMMAND);
      return Narrow(winview::ShownCaption(caption));
    }
    default: {
      const std::wstring text = WindowText(WindowOf(name));
      return Narrow(
          ShowsAccessKeys(control.kind()) ? winview::ShownCaption(text) : text);
    }
  }
}

bool Win32Probe::Checked(std::string_view name) const {
  return SendMessageW(WindowOf(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Win32Probe::Enabled(std::string_view name) const {
  const controls::Control& control = Named(name);
  if (control.kind() == Kind::kMainMenu) {
    return IsWindowEnabled(window_.window());  // the bar works with its window
  }
  if (control.kind() == Kind::kMenuItem) {
    // For an item that the menu lacks GetMenuState() gives -1, with all bits set, so it counts as
    // disabled.
    return !(GetMenuState(GetMenu(window_.window()), window_.CommandOf(control),
                          MF_BYCOMMAND) &
             (MF_GRAYED | MF_DISABLED));
  }
  return IsWindowEnabled(WindowOf(name));
}

bool Win32Probe::Shown(std::string_view name) const {
  // This needs every parent window to be visible as well, so a control in a hidden parent is not
  // shown.
  return IsWindowVisible(WindowOf(name));
}

bool Win32Probe::Masked(std::string_view name) const {
  return SendMessageW(WindowOf(name), EM_GETPASSWORDCHAR, 0, 0) != 0;
}

// The brush the control's parent hands it for its background, as the
// control asks when it paints: a disabled input asks as a static text does.
Rgb Win32Probe::Background(std::string_view name) const {
  const HWND window = WindowOf(name);
  // The message has to carry a device context, but nothing is painted, so a memory one will do.
  // The brush stays with the parent and is not deleted here.
  HDC dc = CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(window),
      IsWindowEnabled(window) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  DeleteDC(dc);
  LOGBRUSH shown{};
  GetObjectW(brush, sizeof(shown), &shown);
  return ToRgb(shown.lbColor);
}

Rgb Win32Probe::ColourOf(controls::Colour colour) const {
  switch (colour) {
    case controls::Colour::clWindow:
      return ToRgb(GetSysColor(COLOR_WINDOW));
    case controls::Colour::clActiveBorder:
      return ToRgb(GetSysColor(COLOR_ACTIVEBORDER));
    case controls::Colour::clBtnFace:
      break;
  }
  return ToRgb(GetSysColor(COLOR_BTNFACE));
}

controls::Font Win32Probe::FontOf(std::string_view name) const {
  const auto font =
      reinterpret_cast<HFONT>(SendMessageW(WindowOf(name), WM_GETFONT, 0, 0));
  LOGFONTW shown{};
  // A control that uses the system font answers with null, which gives a default Font.
  if (!font || !GetObjectW(font, sizeof(shown), &shown)) return {};
  // A negative lfHeight is a character height, so -11 is reported as 11. Bold starts at 700; a
  // semibold 600 is not bold.
  return controls::Font{.name = Narrow(shown.lfFaceName),
                        .height = -shown.lfHeight,
                        .bold = shown.lfWeight >= FW_BOLD,
                        .italic = shown.lfItalic != 0,
                        .underline = shown.lfUnderline != 0};
}

std::string Win32Probe::Hint(std::string_view name) const {
  std::string hint = Narrow(window_.HintOf(Named(name)));
  // Makes each "\r\n" a "\n". Erasing the first character leaves the newline at the same index,
  // where the search goes on: "a\r\nb" becomes "a\nb".
  for (std::size_t at = hint.find("\r\n"); at != std::string::npos;
       at = hint.find("\r\n", at)) {
    hint.erase(at, 1);
  }
  return hint;
}

ShownPlace Win32Probe::Place(std::string_view name) const {
  const controls::Control& control = Named(name);
  RECT rect;
  // The form is measured by its client area, whose origin is 0, 0, and not by its place on the
  // screen.
  if (&control == &window_.form()) {
    GetClientRect(window_.window(), &rect);
  } else {
    rect = window_.BoundsOf(control);
  }
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::vector<std::string> Win32Probe::Items(std::string_view name) const {
  const HWND window = WindowOf(name);
  // List boxes and combo boxes answer the same questions to different messages. A failed count is
  // -1, which leaves the result empty.
  const bool list = Named(name).kind() == Kind::kDirectoryList;
  const LRESULT count =
      SendMessageW(window, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
  std::vector<std::string> items;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length =
        SendMessageW(window, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN,
                     static_cast<WPARAM>(i), 0);
    // The text arrives with a terminating null, so "abc" needs four places and is then cut back to
    // three.
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, list ? LB_GETTEXT : CB_GETLBTEXT,
                 static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    items.push_back(Narrow(item));
  }
  return items;
}

std::string Win32Probe::DecimalSeparator() const {
  wchar_t separator[4] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
  return platform::Narrow(std::wstring_view(separator, 1));
}

bool Win32Probe::ShowsHand(std::string_view name) const {
  const HWND window = WindowOf(name);
  // This is what Windows sends when the mouse moves over a window, so the control picks its cursor
  // without the pointer moving. The predefined cursors are shared, which is why their handles can
  // be compared.
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == LoadCursorW(nullptr, IDC_HAND);
}

std::string Win32Probe::Focused() const {
  // GetFocus() knows only the windows of the calling thread. Focus on the form itself counts as no
  // control.
  const controls::Control* control = window_.ControlOf(GetFocus());
  return control && control != &window_.form() ? control->name() : "";
}

void Win32Probe::ClickAt(HWND window, POINT point, bool twice) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window, WM_LBUTTONUP, 0, at);
  // In a double click the second press arrives as WM_LBUTTONDBLCLK in place of a button-down, so
  // the order is down, up, double click, up.
  if (twice) {
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
  }
  winview::ProcessPending();
}

void Win32Probe::Click(std::string_view name) {
  const controls::Control& control = Named(name);
  if (control.kind() == Kind::kMenuItem) {
    // A menu choice reaches the window with zero in the high word and in lparam, so this chooses
    // the item without opening the menu.
    PostMessageW(window_.window(), WM_COMMAND,
                 MAKEWPARAM(window_.CommandOf(control), 0), 0);
    winview::ProcessPending();
    return;
  }
  if (control.kind() == Kind::kPage) {
    // A page is chosen by its tab, which is drawn in the parent's window, so the click goes there.
    ClickAt(window_.WindowOf(*control.parent()),
            Centre(window_.TabOf(static_cast<const controls::Page&>(control))));
    return;
  }
  const HWND window = WindowOf(name);
  RECT client;
  GetClientRect(window, &client);
  ClickAt(window, Centre(client));
}

void Win32Probe::PickItem(std::string_view name, std::size_t index) {
  const HWND window = WindowOf(name);
  RECT item{};
  if (Named(name).kind() == Kind::kDirectoryList) {
    SendMessageW(window, LB_GETITEMRECT, index,
                 reinterpret_cast<LPARAM>(&item));
    ClickAt(window, Centre(item));
    return;
  }
  // The list drops down, and the item is clicked in it.
  SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
  // The dropped list is a window apart from the combo box, and the item's rectangle is in that
  // list's coordinates. GetComboBoxInfo() fails unless cbSize is set.
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  GetComboBoxInfo(window, &parts);
  SendMessageW(parts.hwndList, LB_GETITEMRECT, index,
               reinterpret_cast<LPARAM>(&item));
  ClickAt(parts.hwndList, Centre(item));
}

void Win32Probe::DoubleClickItem(std::string_view name, std::size_t index) {
  const HWND window = WindowOf(name);
  RECT item{};
  // The kind is not asked here, so the name must be that of a list box.
  SendMessageW(window, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  ClickAt(window, Centre(item), true);
}

void Win32Probe::Focus(std::string_view name) {
  SetFocus(WindowOf(name));
  winview::ProcessPending();
}

void Win32Probe::Press(Key key) {
  const UINT code = VirtualKey(key);
  // The low word is the repeat count and the scan code starts at bit 16: Tab, with scan code 0x0F,
  // gives 0x000F0001. The release also sets bits 30 and 31, for a key that was down and is going
  // up.
  const LPARAM down =
      1 | (static_cast<LPARAM>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC)) << 16);
  const LPARAM up = down | (LPARAM{3} << 30);
  PostMessageW(GetFocus(), WM_KEYDOWN, code, down);
  winview::ProcessPending();
  // The focus is asked for again because the press may have moved it, as Tab does.
  PostMessageW(GetFocus(), WM_KEYUP, code, up);
  winview::ProcessPending();
}

void Win32Probe::Type(std::string_view text) {
  for (wchar_t c : Widen(text)) {
    // Only the character is posted, with no key-down or key-up. The focus is looked up for each
    // one, so typing follows it if it moves.
    PostMessageW(GetFocus(), WM_CHAR, c, 1);
    winview::ProcessPending();
  }
}

void Win32Probe::TypeInto(std::string_view name, std::string_view text) {
  Focus(name);
  // From 0 to -1 selects everything, so the first character replaces the old text. An empty text
  // types nothing and leaves the old one selected.
  SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
  Type(text);
}

void Win32Probe::CloseBox() {
  PostMessageW(window_.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  winview::ProcessPending();
}

void Win32Probe::Later(std::function<void()> action) {
  // Posting lets the caller go on, for instance into a modal loop, which then runs the action from
  // inside.
  PostMessageW(
      later_, kRunLater, 0,
      reinterpret_cast<LPARAM>(new std::function<void()>(std::move(action))));
}

}  // namespace korvel::testing
