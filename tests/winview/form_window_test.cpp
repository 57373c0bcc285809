// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 renderer: the cases every renderer passes, and what only the
// Windows controls show. The windows are real; Wine's null display driver
// keeps them off any screen.
#include "winview/form_window.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/control.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/switching.h"
#include "controls/text.h"
#include "main_window_cases.h"
#include "ui/about_box.h"
#include "view_cases.h"
#include "win32_probe.h"
#include "winview/message_loop.h"
#include "winview/taskbar_entry.h"

namespace korvel::testing {
namespace {

using controls::Kind;
using ::testing::ElementsAre;

// The row that the shared suites below take as their parameter. Their test bodies are written once
// for all renderers and reach this one through the function given here.
const Renderer kWin32{"Win32", &Win32Probe::Show};
INSTANTIATE_TEST_SUITE_P(Win32, ViewCasesTest, ::testing::Values(kWin32),
                         RendererName);
INSTANTIATE_TEST_SUITE_P(Win32, ModalDialogTest, ::testing::Values(kWin32),
                         RendererName);
INSTANTIATE_TEST_SUITE_P(Win32, ListCasesTest, ::testing::Values(kWin32),
                         RendererName);
INSTANTIATE_TEST_SUITE_P(Win32, ShownPagesTest, ::testing::Values(kWin32),
                         RendererName);

// Three system colours that differ from each other and from every scheme,
// for the whole test program, so that each colour name is told apart.
constexpr COLORREF kWindowColour = RGB(0xFE, 0xFD, 0xF0);
// The three parts of each colour differ too, so a mix-up of red and blue would show.
constexpr COLORREF kActiveBorderColour = RGB(0xC1, 0xC2, 0xC3);
constexpr COLORREF kButtonFaceColour = RGB(0xE0, 0xD0, 0xC0);

// Googletest runs SetUp before the first test and TearDown after the last. The colours belong to
// the whole desktop session and not to this process, so they have to be put back.
class DistinctColours : public ::testing::Environment {
 public:
  void SetUp() override {
    const int indexes[] = {COLOR_WINDOW, COLOR_ACTIVEBORDER, COLOR_BTNFACE};
    const COLORREF colours[] = {kWindowColour, kActiveBorderColour,
                                kButtonFaceColour};
    // Read before SetSysColors, which would otherwise leave only the test's own colours to save.
    for (int i = 0; i < 3; ++i) saved_[i] = GetSysColor(indexes[i]);
    SetSysColors(3, indexes, colours);
  }
  void TearDown() override {
    // The same order as in SetUp, since saved_ holds colours by position and not by name.
    const int indexes[] = {COLOR_WINDOW, COLOR_ACTIVEBORDER, COLOR_BTNFACE};
    SetSysColors(3, indexes, saved_);
  }

 private:
  COLORREF saved_[3] = {};
};
// The initialiser registers the environment before main runs. Googletest owns the object and
// deletes it, so nothing may delete it through this pointer.
const auto* const kColours =
    ::testing::AddGlobalTestEnvironment(new DistinctColours);

// A COLORREF keeps red in its lowest byte, while Rgb has it in the highest. The active border
// colour is 0xC3C2C1 as a COLORREF and becomes 0xC1C2C3.
Rgb ToRgb(COLORREF colour) {
  return (Rgb{GetRValue(colour)} << 16) | (Rgb{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

// Builds a window for each row and compares its style bits and menu with the row. The client area
// has to come out at 427 by 256 whatever stands around it, so the outer window must grow by its
// frame, caption and menu bar.
TEST(FormWindowTest, FrameOfEachBorderAroundTheModelsClientArea) {
  struct Row {
    controls::Border border;
    bool menu;
    bool minimize_box;
    bool resizable;
  };
  const Row rows[] = {
      {controls::Border::kSingle, true, true, false},
      {controls::Border::kSingle, false, true, false},
      {controls::Border::kSizeable, false, true, true},
      {controls::Border::kDialog, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.border));
    controls::Form form("Framed");
    form.SetPlace({0, 0, 427, 256});
    form.SetBorder(row.border);
    // The menu is added before the window is made, so it is there when the window's size is first
    // worked out.
    if (row.menu) {
      auto& menu =
          form.Add<controls::Container>("MainMenu1", nullptr, Kind::kMainMenu);
      form.Add<controls::MenuItem>("mnu_File", &menu).SetCaption("Файл");
    }
    const winview::FormWindow window(form);
    form.Show();
    const auto style =
        static_cast<DWORD>(GetWindowLongW(window.window(), GWL_STYLE));
    // The resizable column stands for two things, the maximise box here and the thick frame below.
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, row.resizable);
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, row.minimize_box);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, row.resizable);
    EXPECT_EQ(GetMenu(window.window()) != nullptr, row.menu);
    // The client rectangle leaves out the frame and the menu bar, so a menu that took its height
    // from the form would show as less than 256.
    RECT client;
    GetClientRect(window.window(), &client);
    EXPECT_EQ(client.right - client.left, 427);
    EXPECT_EQ(client.bottom - client.top, 256);
  }
}

// Follows the place in both directions, from the form to the window and back. MoveTo takes the top
// first: MoveTo(127, 197) puts the window's left edge at 197 and its top at 127.
TEST(FormWindowTest, WindowStandsWhereTheFormSaysAndTellsItWhenMoved) {
  controls::Form form("Placed");
  form.SetPlace({0, 0, 200, 100});
  form.MoveTo(127, 197);
  const winview::FormWindow window(form);
  form.Show();
  RECT rect;
  GetWindowRect(window.window(), &rect);
  EXPECT_EQ(rect.left, 197);
  EXPECT_EQ(rect.top, 127);

  form.MoveTo(100, 120);
  GetWindowRect(window.window(), &rect);
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 100);

  // This call takes the left edge first, so 200 is the left and 150 the top; SWP_NOSIZE makes it
  // ignore the two zeros. The window gets its move messages before the call returns, so the form
  // can be read at once.
  SetWindowPos(window.window(), nullptr, 200, 150, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(form.top(), 150);
  EXPECT_EQ(form.left(), 200);
}

// Minimising and restoring leave the form's place alone: it is the place
// the window is restored to, which a close while minimised stores.
TEST(FormWindowTest, MinimisedWindowKeepsThePlaceItIsRestoredTo) {
  controls::Form form("Placed");
  form.SetPlace({0, 0, 200, 100});
  form.SetBorder(controls::Border::kSingle);
  form.MoveTo(150, 200);
  const winview::FormWindow window(form);
  form.Show();
  // Windows moves a minimised window far off the screen and tells it so. The form must not take
  // that for its place, and still says 150 and 200 below.
  ShowWindow(window.window(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window.window()));
  EXPECT_EQ(form.top(), 150);
  EXPECT_EQ(form.left(), 200);
  ShowWindow(window.window(), SW_RESTORE);
  EXPECT_EQ(form.top(), 150);
  EXPECT_EQ(form.left(), 200);
}

// A place whose caption would stand on no monitor (a minimised window's
// place on Windows, a monitor unplugged since) is brought onto the nearest
// one when the window opens; one whose caption shows stays as it is.
TEST(FormWindowTest, CaptionOffEveryMonitorIsBroughtBackAtTheFirstShow) {
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is filled in first.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The work area leaves out the taskbar, so the expected places are worked out from it and not
  // from the whole monitor.
  const RECT area = monitor.rcWork;
  // The wanted place, then the place to be shown. The window's outer size is known only once it is
  // built, so -1 marks a place to be worked out from it below.
  struct Row {
    int top, left;
    int shown_top, shown_left;
  };
  // Each direction is put right by itself. At top -300 and left 100 the whole caption is above the
  // screen, so the top becomes that of the work area and the left stays 100. At left -150 a window
  // at least 200 wide still shows 50 pixels or more, so nothing moves.
  const Row rows[] = {
      {-32000, -32000, area.top, area.left},
      {area.bottom + 500, 100, -1, 100},
      {-300, 100, area.top, 100},
      {100, area.right + 50, 100, -1},
      {100, -5000, 100, area.left},
      // Partly off the screen, its caption still in reach.
      {100, -150, 100, -150},
      {area.bottom - 40, area.right - 60, area.bottom - 40, area.right - 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.top) + "," + std::to_string(row.left));
    controls::Form form("Placed");
    form.SetPlace({0, 0, 200, 100});
    form.MoveTo(row.top, row.left);
    // The window is made at Show, when the form already has the row's place, so the correction
    // under test is the one done on opening.
    const winview::FormWindow window(form, {.build_when_shown = true});
    form.Show();
    RECT rect;
    GetWindowRect(window.window(), &rect);
    // -1: as far into the area as the window fits.
    EXPECT_EQ(rect.top, row.shown_top != -1
                            ? row.shown_top
                            : area.bottom - (rect.bottom - rect.top));
    EXPECT_EQ(rect.left, row.shown_left != -1
                             ? row.shown_left
                             : area.right - (rect.right - rect.left));
    // The form learns the corrected place too, so that what it holds agrees with the window on the
    // screen.
    EXPECT_EQ(form.top(), rect.top);
    EXPECT_EQ(form.left(), rect.left);
  }
}

// Changes the same edit box four times while it is shown, so each expectation also proves that the
// window follows the model. The last step goes back to the first colour, which shows that the
// greying can be undone.
TEST(FormWindowTest, ColourNamesAreTheWindowActiveBorderAndButtonFaceColours) {
  controls::Form form("Colours");
  form.SetPlace({0, 0, 200, 100});
  auto& edit = form.Add<controls::Edit>("Edit1", nullptr);
  edit.SetPlace({8, 8, 100, 21});
  const winview::FormWindow window(form);
  Win32Probe probe(const_cast<winview::FormWindow&>(window));
  form.Show();

  EXPECT_EQ(probe.Background("Edit1"), ToRgb(kWindowColour));
  controls::Grey(edit);
  EXPECT_EQ(probe.Background("Edit1"), ToRgb(kActiveBorderColour));
  controls::GreyAsButtonFace(edit);
  EXPECT_EQ(probe.Background("Edit1"), ToRgb(kButtonFaceColour));
  controls::MakeLive(edit);
  EXPECT_EQ(probe.Background("Edit1"), ToRgb(kWindowColour));
}

// A form with a spin box on a page of its own.
class SpinArrowsTest : public ::testing::Test {
 protected:
  // The window already exists when this body runs, as a member, so place, value and tab order
  // reach it as changes to the model.
  SpinArrowsTest() {
    form_.SetPlace({0, 0, 200, 100});
    spin_.SetPlace({20, 10, 49, 23});
    spin_.SetValue(5);
    spin_.SetTabOrder(0);
    form_.Show();
    // Looks among the direct children of the form's window only, and gives null if there are no
    // arrows, which the test checks before it clicks.
    arrows_ = FindWindowExW(window_.window(), nullptr, UPDOWN_CLASSW, nullptr);
  }

  // A click on the upper or lower half of the arrows.
  void ClickArrow(bool up) {
    RECT rect;
    // Mouse messages carry client coordinates. Two pixels from the top edge falls on the upper
    // arrow, two from the bottom edge on the lower.
    GetClientRect(arrows_, &rect);
    const LPARAM at = MAKELPARAM(rect.right / 2, up ? 2 : rect.bottom - 2);
    // Both messages are posted, so that they wait in the queue in this order, and ProcessPending
    // then handles them before the click returns.
    PostMessageW(arrows_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(arrows_, WM_LBUTTONUP, 0, at);
    winview::ProcessPending();
  }

  controls::Form form_{"Spin"};
  // The order of these members matters: the control is added to the form before the window is
  // built on it. The range is 1 to 6.
  controls::SpinEdit& spin_ =
      form_.Add<controls::SpinEdit>("SpinEdit1", nullptr, 1, 6);
  winview::FormWindow window_{form_};
  HWND arrows_ = nullptr;
};

// Starts at 5. The first click up gives 6, the second stays at 6, the top of the range, and two
// clicks down give 5 and then 4.
TEST_F(SpinArrowsTest, ArrowsBesideTheEditStepThroughTheModelWithinItsRange) {
  ASSERT_NE(arrows_, nullptr);
  // The up-down control names the edit it belongs to as its buddy.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(arrows_, UDM_GETBUDDY, 0, 0)),
            window_.WindowOf(spin_));
  ClickArrow(true);
  EXPECT_EQ(spin_.text(), "6");
  ClickArrow(true);
  EXPECT_EQ(spin_.text(), "6");
  ClickArrow(false);
  ClickArrow(false);
  EXPECT_EQ(spin_.text(), "4");
  wchar_t shown[16] = L"";
  GetWindowTextW(window_.WindowOf(spin_), shown, 16);
  EXPECT_STREQ(shown, L"4") << "the arrows write no text of their own";
}

// A spin box is left when the focus moves on inside its window, not when
// another window takes it.
TEST(FormWindowTest, AnotherWindowTakingTheFocusDoesNotLeaveTheSpinBox) {
  // The typed 9 is above the range of 1 to 6, so it shows whether the box was left: it stays 9
  // while the box still counts as entered and becomes 6 once it is left.
  controls::Form form("Spin");
  form.SetPlace({0, 0, 200, 100});
  auto& spin = form.Add<controls::SpinEdit>("SpinEdit1", nullptr, 1, 6);
  spin.SetPlace({8, 8, 49, 23});
  spin.SetTabOrder(0);
  form.Add<controls::Edit>("Edit1", nullptr).SetPlace({8, 40, 100, 21});
  controls::Form other("Other");
  other.SetPlace({0, 0, 200, 100});
  other.Add<controls::Edit>("Edit1", nullptr).SetPlace({8, 8, 100, 21});
  winview::FormWindow window(form);
  winview::FormWindow other_window(other);
  Win32Probe probe(window);
  Win32Probe other_probe(other_window);
  form.Show();
  other.Show();

  probe.TypeInto("SpinEdit1", "9");
  // The focus goes to another top-level window here, and the 9 must survive.
  other_probe.Focus("Edit1");
  EXPECT_EQ(spin.text(), "9");
  // Back into the box and on to its neighbour in the same window, which is a real leave and brings
  // the value down to 6.
  probe.Focus("SpinEdit1");
  probe.Focus("Edit1");
  EXPECT_EQ(spin.text(), "6");
}

// A character that a field's rule turns into another shows as the model
// keeps it the moment it is typed, and typing goes on after it, in an edit
// and in a drop-down box's text line alike.
TEST(FormWindowTest, TypedTextShowsAsTheFieldsRuleKeepsIt) {
  controls::Form form("Ruled");
  form.SetPlace({0, 0, 200, 100});
  auto& edit = form.Add<controls::Edit>("Edit1", nullptr);
  edit.SetPlace({8, 8, 100, 21});
  auto& combo = form.Add<controls::ComboBox>("ComboBox1", nullptr);
  combo.SetPlace({8, 40, 100, 21});
  // Works on UTF-8 bytes and turns each character outside ASCII into one question mark. Bytes
  // below 0x80 are kept as they are.
  const auto only_ascii = [](std::string_view text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        kept += text[i];
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        // Reached by the first byte of a longer character; the bytes after it have the form
        // 10xxxxxx and are dropped. U+FF0D is EF BC 8D: EF gives the question mark, BC and 8D give
        // nothing.
        kept += '?';
      }
    }
    return kept;
  };
  edit.SetTextRule(only_ascii);
  combo.SetTextRule(only_ascii);
  winview::FormWindow window(form);
  Win32Probe probe(window);
  form.Show();
  for (const char* name : {"Edit1", "ComboBox1"}) {
    // The rule rewrites the field's text at the third character. The c typed next has to land
    // behind the question mark, which fails if the rewrite moves the caret to the start.
    probe.TypeInto(name, "ab\uFF0D");
    probe.Type("c");
    EXPECT_EQ(probe.Text(name), "ab?c") << name;
  }
  EXPECT_EQ(edit.text(), "ab?c");
  EXPECT_EQ(combo.text(), "ab?c");
}

// Asks the tooltip control itself which hint belongs to a point, in place of waiting for a pop-up
// to appear.
TEST(FormWindowTest, HintsBreakTheirLinesAndShowOverDisabledControls) {
  controls::Form form("Hinted");
  form.SetPlace({0, 0, 200, 100});
  auto& edit = form.Add<controls::Edit>("Edit5", nullptr);
  edit.SetPlace({8, 8, 100, 21});
  edit.SetHint("Впишите расширения\r\nфайлов");
  controls::Grey(edit);
  const winview::FormWindow window(form);
  form.Show();

  const HWND tips = window.HintWindow();
  ASSERT_NE(tips, nullptr);
  EXPECT_GT(SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0), 0)
      << "a width makes the pop-up break at the line break";
  // The disabled edit gets no mouse messages; its form does, where the edit
  // stands.
  wchar_t text[256] = L"";
  TTHITTESTINFOW hit{};
  hit.hwnd = window.window();
  // In client coordinates of the form. The edit covers 8 to 108 across and 8 to 29 down, so the
  // point is inside it.
  hit.pt = {20, 15};
  // This size leaves out the structure's last field, and both older and newer common controls
  // accept it.
  hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
  hit.ti.lpszText = text;
  ASSERT_TRUE(
      SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
  // The hit test has filled in which tool was found, and the same structure now asks for that
  // tool's text. The 256 is the length of the buffer in characters.
  SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&hit.ti));
  EXPECT_STREQ(text, L"Впишите расширения\r\nфайлов");
}

// A window that may never open is built only when its form is first shown,
// as the model is by then, and follows the model from there.
TEST(FormWindowTest, BuildsOnFirstShowAsTheModelIsThen) {
  controls::Form form("Later");
  form.SetPlace({0, 0, 200, 80});
  auto& edit = form.Add<controls::Edit>("Edit1", nullptr);
  edit.SetPlace({10, 10, 120, 20});
  const winview::FormWindow window(form, {.build_when_shown = true});
  // Before the first show the two questions answer differently: a control's window is null, while
  // asking for the form's own window throws.
  EXPECT_EQ(window.WindowOf(edit), nullptr);
  EXPECT_THROW(window.window(), std::logic_error);

  // Both changes are made while there is no window to tell, so they can show later only if the
  // build reads the model afresh.
  form.SetCaption("Shown at last");
  edit.SetText("set while hidden");
  form.Show();
  const HWND top = window.window();
  EXPECT_TRUE(IsWindowVisible(top));
  wchar_t text[64] = L"";
  GetWindowTextW(top, text, 64);
  EXPECT_STREQ(text, L"Shown at last");
  GetWindowTextW(window.WindowOf(edit), text, 64);
  EXPECT_STREQ(text, L"set while hidden");

  edit.SetText("set while shown");
  GetWindowTextW(window.WindowOf(edit), text, 64);
  EXPECT_STREQ(text, L"set while shown");
  form.Hide();
  EXPECT_FALSE(IsWindowVisible(top));
  form.Show();
  // The handle is the same after hiding and showing again, so a handle once taken stays good
  // across a Hide.
  EXPECT_EQ(window.window(), top) << "built once";
  EXPECT_TRUE(IsWindowVisible(top));
}

TEST(FormWindowTest, ProgramEndsWhenItsMainWindowHides) {
  controls::Form form("Main");
  form.SetPlace({0, 0, 100, 50});
  winview::FormWindow window(form);
  Win32Probe probe(window);
  form.Show();
  // Put off until messages are handled, so that the form hides while RunUntilHidden is running its
  // loop. The loop then returns the exit code 0.
  probe.Later([&form] { form.Hide(); });
  EXPECT_EQ(winview::RunUntilHidden(form), 0);
  EXPECT_FALSE(IsWindowVisible(window.window()));
}

// The popup menu of a control: made the first time it opens, on a right
// click on the control, and on the Menu key or Shift+F10 while the control
// has the focus; its item runs its handler.
class PopupMenuTest : public ::testing::Test {
 protected:
  // The controls and the window are members and exist already; the menu is tied to the button only
  // here, after the window was built.
  PopupMenuTest() {
    form_.SetPlace({0, 0, 200, 80});
    start_.SetPlace({10, 10, 80, 25});
    start_.SetCaption("Старт");
    copy_.SetCaption("Копировать команду");
    copy_.SetOnClick([this] { ++copied_; });
    start_.SetPopupMenu(&menu_);
    form_.Show();
  }

  // Opens the menu by the messages, and picks its item with the keys once
  // it is open.
  void OpenAndPick(const std::function<void()>& post_opening) {
    // The opening messages are queued first and the keys after them. An open menu runs a message
    // loop of its own inside the handler that opened it, so keys sent after ProcessPending would
    // come too late: it does not return until the menu closes.
    post_opening();
    probe_.Later([] {
      // Down selects the first item and Return picks it, which also closes the menu.
      for (const UINT key : {VK_DOWN, VK_RETURN}) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        // Bits 30 and 31 are set for a key going up: the key was down before, and is now being
        // released. The low 1 is the repeat count.
        PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (LPARAM{3} << 30));
      }
    });
    winview::ProcessPending();
  }

  // The controls are added to the form before the window is built on it, and the probe comes last
  // because it works on the window.
  controls::Form form_{"Popup"};
  controls::Button& start_ =
      form_.Add<controls::Button>("Start", nullptr, Kind::kPushButton);
  controls::PopupMenu& menu_ =
      form_.Add<controls::PopupMenu>("StartMenu", &start_);
  controls::MenuItem& copy_ = form_.Add<controls::MenuItem>("Copy", &menu_);
  int copied_ = 0;
  winview::FormWindow window_{form_};
  Win32Probe probe_{window_};
};

TEST_F(PopupMenuTest, ARightClickOpensItAndItsItemRuns) {
  // Null until the first opening; the same question below finds a menu.
  EXPECT_EQ(window_.MenuOf(menu_), nullptr);
  const HWND start = window_.WindowOf(start_);
  OpenAndPick([start] {
    // The point is in the button's own client coordinates. The default window procedure asks for a
    // context menu when the right button goes up, so the press alone would not be enough.
    PostMessageW(start, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    PostMessageW(start, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  });
  EXPECT_EQ(copied_, 1);
  const HMENU menu = window_.MenuOf(menu_);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  wchar_t caption[64] = L"";
  GetMenuStringW(menu, 0, caption, 64, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"Копировать команду");
}

TEST_F(PopupMenuTest, TheMenuKeyAndShiftF10OpenItOnTheFocusedControl) {
  const HWND start = window_.WindowOf(start_);
  // A key message has no point to aim with, so the button that holds the focus decides whose menu
  // opens.
  SetFocus(start);
  OpenAndPick([start] {
    PostMessageW(start, WM_KEYDOWN, VK_APPS, 1);
    PostMessageW(start, WM_KEYUP, VK_APPS, 1 | (LPARAM{3} << 30));
  });
  EXPECT_EQ(copied_, 1);

  BYTE keys[256];
  GetKeyboardState(keys);
  // Posted key messages do not change the keyboard state of the thread, so Shift is marked as held
  // by hand; 0x80 is the bit for a key that is down.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  OpenAndPick([start] {
    // Windows reports F10 as a system key, hence WM_SYSKEYDOWN and not WM_KEYDOWN.
    PostMessageW(start, WM_SYSKEYDOWN, VK_F10, 1);
    PostMessageW(start, WM_SYSKEYUP, VK_F10, 1 | (LPARAM{3} << 30));
  });
  // Shift is let go before the expectation, since the state belongs to the thread and would carry
  // over into the tests that follow.
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(copied_, 2);
}

// A main window on the taskbar entry, a modal dialog and the about box
// owned by it, as the program makes them.
class OwnedWindowsTest : public ::testing::Test {
 protected:
  // Fills both forms before any window is built, then makes the windows from the owner down: the
  // main window first, as the other two take it for their owner.
  OwnedWindowsTest() {
    main_.SetPlace({0, 0, 200, 100});
    main_.SetBorder(controls::Border::kSingle);
    main_.Add<controls::Edit>("Edit1", nullptr).SetPlace({8, 8, 100, 21});
    main_.Add<controls::Edit>("Edit2", nullptr).SetPlace({8, 40, 100, 21});
    dialog_.SetPlace({0, 0, 200, 80});
    dialog_.SetBorder(controls::Border::kSizeable);
    dialog_.Add<controls::Edit>("Edit1", nullptr).SetPlace({8, 8, 100, 21});
    auto& ok =
        dialog_.Add<controls::Button>("OKButton", nullptr, Kind::kPushButton);
    ok.SetPlace({8, 40, 60, 25});
    ok.SetDefault(true);
    ok.SetModalResult(controls::ModalResult::kOk);
    auto& cancel = dialog_.Add<controls::Button>("CancelButton", nullptr,
                                                 Kind::kPushButton);
    cancel.SetPlace({80, 40, 60, 25});
    cancel.SetCancel(true);
    cancel.SetModalResult(controls::ModalResult::kCancel);

    main_window_ = std::make_unique<winview::FormWindow>(
        main_, winview::FormWindow::Options{
                   .owner = [this] { return entry_.window(); }});
    // Reads main_window_ when it is called and not when it is written, so main_window_ must be set
    // before an owned window asks for its owner.
    const auto owned_by_main = [this] { return main_window_->window(); };
    dialog_window_ = std::make_unique<winview::FormWindow>(
        dialog_, winview::FormWindow::Options{.owner = owned_by_main});
    about_window_ = std::make_unique<winview::FormWindow>(
        about_.form(), winview::FormWindow::Options{.owner = owned_by_main});
    main_probe_ = std::make_unique<Win32Probe>(*main_window_);
    dialog_probe_ = std::make_unique<Win32Probe>(*dialog_window_);
    about_probe_ = std::make_unique<Win32Probe>(*about_window_);
    entry_.Show();
    main_.Show();
  }

  // Members are destroyed from the last to the first: probes, then the owned windows, the main
  // window, the forms, and the entry at the end. Windows destroys owned windows along with their
  // owner, so the owner has to go after them.
  winview::TaskbarEntry entry_{"Korvel"};
  controls::Form main_{"Main"};
  controls::Form dialog_{"Dialog"};
  ui::AboutBox about_{[](const std::string&) {}};
  std::unique_ptr<winview::FormWindow> main_window_;
  std::unique_ptr<winview::FormWindow> dialog_window_;
  std::unique_ptr<winview::FormWindow> about_window_;
  std::unique_ptr<Win32Probe> main_probe_;
  std::unique_ptr<Win32Probe> dialog_probe_;
  std::unique_ptr<Win32Probe> about_probe_;
};

// Longer captions are cut to 127 characters, the buffer less its closing zero.
std::wstring CaptionOf(HWND window) {
  wchar_t text[128] = L"";
  GetWindowTextW(window, text, 128);
  return text;
}

// The taskbar shows an unowned window's caption: the entry's, the
// application title; the windows it owns show on none of their own.
TEST_F(OwnedWindowsTest, TaskbarShowsTheTitleAndNoEntryOfTheOwnedWindows) {
  // Gives the main window a caption of its own, so that the entry's unchanged "Korvel" shows it
  // does not copy it.
  main_.SetCaption("Korvel v.1.0b for WinNT/2000/XP");
  about_.form().Show();
  dialog_.Show();
  EXPECT_EQ(CaptionOf(entry_.window()), L"Korvel");
  EXPECT_TRUE(IsWindowVisible(entry_.window()));
  // A visible window gets a taskbar button if it has no owner and is not a tool window, so all of
  // these are checked together.
  EXPECT_EQ(GetWindow(entry_.window(), GW_OWNER), nullptr);
  EXPECT_FALSE(GetWindowLongW(entry_.window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(main_window_->window(), GW_OWNER), entry_.window());
  EXPECT_EQ(GetWindow(dialog_window_->window(), GW_OWNER),
            main_window_->window());
  EXPECT_EQ(GetWindow(about_window_->window(), GW_OWNER),
            main_window_->window());
  for (HWND owned : {main_window_->window(), dialog_window_->window(),
                     about_window_->window()}) {
    // This style would force a button for a window even though it has an owner.
    EXPECT_FALSE(GetWindowLongW(owned, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  }
  dialog_.Hide();
}

// Minimising the main window minimises the entry, which takes the windows
// with it; restoring the entry brings them back, active, where they were.
TEST_F(OwnedWindowsTest, MinimisingTheMainWindowMinimisesTheEntry) {
  // A place other than the one it started with, so that a window put back at its old place would
  // be noticed.
  main_.MoveTo(120, 140);
  // The command that the caption's minimise box sends. The main window ends up hidden and not
  // iconic; it is the entry that becomes an icon.
  SendMessageW(main_window_->window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(entry_.window()));
  EXPECT_FALSE(IsWindowVisible(main_window_->window()));
  // The command that restoring from the taskbar sends to the entry.
  SendMessageW(entry_.window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  winview::ProcessPending();
  EXPECT_FALSE(IsIconic(entry_.window()));
  EXPECT_TRUE(IsWindowVisible(main_window_->window()));
  EXPECT_EQ(GetActiveWindow(), main_window_->window());
  EXPECT_EQ(main_.top(), 120);
  EXPECT_EQ(main_.left(), 140);
  RECT rect;
  GetWindowRect(main_window_->window(), &rect);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.left, 140);
}

// After the modal dialog ends, by mouse or keyboard, the main window is
// active with the focus where it was; the same after the about box's OK.
TEST_F(OwnedWindowsTest, FocusReturnsToTheMainWindowsControlAfterADialog) {
  const struct {
    const char* name;
    std::function<void(ViewProbe&)> end;
  } rows[] = {
      {"OK by mouse", [](ViewProbe& dialog) { dialog.Click("OKButton"); }},
      {"Cancel by mouse",
       [](ViewProbe& dialog) { dialog.Click("CancelButton"); }},
      {"Enter",
       [](ViewProbe& dialog) {
         dialog.Focus("Edit1");
         dialog.Press(Key::kEnter);
       }},
      {"Esc",
       [](ViewProbe& dialog) {
         dialog.Focus("Edit1");
         dialog.Press(Key::kEscape);
       }},
      {"close box", [](ViewProbe& dialog) { dialog.CloseBox(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    main_probe_->Focus("Edit2");
    // ShowModal does not return until the dialog ends, so the step that ends it is queued
    // beforehand and runs inside the dialog's loop.
    main_probe_->Later([&] {
      row.end(*dialog_probe_);
      // Ends a dialog that the row's own step left open, so that a failing row cannot hang the
      // program.
      if (dialog_.visible()) dialog_.EndModal(controls::ModalResult::kCancel);
    });
    dialog_.ShowModal();
    winview::ProcessPending();
    EXPECT_EQ(GetActiveWindow(), main_window_->window());
    EXPECT_EQ(main_probe_->Focused(), "Edit2");
  }

  main_probe_->Focus("Edit2");
  // The about box is not modal: Show returns at once, so its key can be pressed straight from here
  // with nothing queued.
  about_.form().Show();
  about_.form().Show();  // to the front
  winview::ProcessPending();
  // Stops if the box is not in front, for then the main window would be active already and the
  // checks below would prove nothing.
  ASSERT_EQ(GetActiveWindow(), about_window_->window());
  about_probe_->Press(Key::kEnter);
  winview::ProcessPending();
  EXPECT_EQ(GetActiveWindow(), main_window_->window());
  EXPECT_EQ(main_probe_->Focused(), "Edit2");
}

// The program's about box, as its own module builds it.
class AboutBoxWindowTest : public ::testing::Test {
 protected:
  AboutBoxWindowTest() { about_.form().Show(); }

  // Declared before the about box, whose callback adds to it. The callback collects the addresses,
  // so no browser is started.
  std::vector<std::string> opened_;
  ui::AboutBox about_{
      [this](const std::string& address) { opened_.push_back(address); }};
  winview::FormWindow window_{about_.form()};
  Win32Probe probe_{window_};
};

TEST_F(AboutBoxWindowTest, CentredDialogWithFocusOnOkWhichEnterPresses) {
  const HWND box = window_.window();
  const auto style = static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE));
  // One mask for three styles, so any one of them being set fails the test.
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  RECT rect;
  GetWindowRect(box, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // Halving whole numbers may lose half a pixel on either side, so the centres may differ by 1:
  // edges at 100 and 395 give 247 and not 247.5.
  EXPECT_NEAR((rect.left + rect.right) / 2,
              (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2,
              (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
  EXPECT_EQ(probe_.Place("AboutBox"), (ShownPlace{0, 0, 295, 195}));
  // The panel begins at 8 and the label at 20 within it, so the place is counted from the form, at
  // 28.
  EXPECT_EQ(probe_.Place("Label2").left, 8 + 20) << "inside the panel";

  EXPECT_EQ(probe_.Focused(), "OKButton");
  // Enter is pressed with nothing else done first, so it relies on the focus checked just above.
  // Both the model and the real window must be gone afterwards.
  probe_.Press(Key::kEnter);
  EXPECT_FALSE(about_.form().visible());
  EXPECT_FALSE(IsWindowVisible(box));
}

// Label2 and Label3 are clicked in the order in which the addresses are expected. "Comments" is
// the counterpart, a control over which the hand must not show.
TEST_F(AboutBoxWindowTest, LinksShowTheHandAndOpenTheirAddresses) {
  EXPECT_TRUE(probe_.ShowsHand("Label2"));
  EXPECT_FALSE(probe_.ShowsHand("Comments"));
  probe_.Click("Label2");
  probe_.Click("Label3");
  EXPECT_THAT(opened_, ElementsAre("https://korvel.example.org/",
                                   "https://www.example.org/"));
  EXPECT_EQ(probe_.FontOf("ProductName").name, "Comic Sans MS");
  EXPECT_EQ(probe_.FontOf("ProductName").height, 16);
  EXPECT_TRUE(probe_.FontOf("Label2").underline);
}

}  // namespace
}  // namespace korvel::testing
