// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 renderer: the cases every renderer passes, and what only the
// Windows controls show. The windows are real; Wine's null display driver
// keeps them off any screen.
#include "winview/form_window.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/control.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/switching.h"
#include "controls/text.h"
#include "ui/about_box.h"
#include "view_cases.h"
#include "win32_probe.h"
#include "winview/message_loop.h"

namespace korvel::testing {
namespace {

using controls::Kind;
using ::testing::ElementsAre;

const Renderer kWin32{"Win32", &Win32Probe::Show};
INSTANTIATE_TEST_SUITE_P(Win32, ViewCasesTest, ::testing::Values(kWin32),
                         RendererName);
INSTANTIATE_TEST_SUITE_P(Win32, ModalDialogTest, ::testing::Values(kWin32),
                         RendererName);
INSTANTIATE_TEST_SUITE_P(Win32, ListCasesTest, ::testing::Values(kWin32),
                         RendererName);

// Three system colours that differ from each other and from every scheme,
// for the whole test program, so that each colour name is told apart.
constexpr COLORREF kWindowColour = RGB(0xFE, 0xFD, 0xF0);
constexpr COLORREF kActiveBorderColour = RGB(0xC1, 0xC2, 0xC3);
constexpr COLORREF kButtonFaceColour = RGB(0xE0, 0xD0, 0xC0);

class DistinctColours : public ::testing::Environment {
 public:
  void SetUp() override {
    const int indexes[] = {COLOR_WINDOW, COLOR_ACTIVEBORDER, COLOR_BTNFACE};
    const COLORREF colours[] = {kWindowColour, kActiveBorderColour,
                                kButtonFaceColour};
    for (int i = 0; i < 3; ++i) saved_[i] = GetSysColor(indexes[i]);
    SetSysColors(3, indexes, colours);
  }
  void TearDown() override {
    const int indexes[] = {COLOR_WINDOW, COLOR_ACTIVEBORDER, COLOR_BTNFACE};
    SetSysColors(3, indexes, saved_);
  }

 private:
  COLORREF saved_[3] = {};
};
const auto* const kColours =
    ::testing::AddGlobalTestEnvironment(new DistinctColours);

Rgb ToRgb(COLORREF colour) {
  return (Rgb{GetRValue(colour)} << 16) | (Rgb{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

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
    if (row.menu) {
      auto& menu =
          form.Add<controls::Container>("MainMenu1", nullptr, Kind::kMainMenu);
      form.Add<controls::MenuItem>("mnu_File", &menu).SetCaption("Файл");
    }
    const winview::FormWindow window(form);
    form.Show();
    const auto style =
        static_cast<DWORD>(GetWindowLongW(window.window(), GWL_STYLE));
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, row.resizable);
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, row.minimize_box);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, row.resizable);
    EXPECT_EQ(GetMenu(window.window()) != nullptr, row.menu);
    RECT client;
    GetClientRect(window.window(), &client);
    EXPECT_EQ(client.right - client.left, 427);
    EXPECT_EQ(client.bottom - client.top, 256);
  }
}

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

  SetWindowPos(window.window(), nullptr, 200, 150, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(form.top(), 150);
  EXPECT_EQ(form.left(), 200);
}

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
  SpinArrowsTest() {
    form_.SetPlace({0, 0, 200, 100});
    spin_.SetPlace({20, 10, 49, 23});
    spin_.SetValue(5);
    spin_.SetTabOrder(0);
    form_.Show();
    arrows_ = FindWindowExW(window_.window(), nullptr, UPDOWN_CLASSW, nullptr);
  }

  // A click on the upper or lower half of the arrows.
  void ClickArrow(bool up) {
    RECT rect;
    GetClientRect(arrows_, &rect);
    const LPARAM at = MAKELPARAM(rect.right / 2, up ? 2 : rect.bottom - 2);
    PostMessageW(arrows_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(arrows_, WM_LBUTTONUP, 0, at);
    winview::ProcessPending();
  }

  controls::Form form_{"Spin"};
  controls::SpinEdit& spin_ =
      form_.Add<controls::SpinEdit>("SpinEdit1", nullptr, 1, 6);
  winview::FormWindow window_{form_};
  HWND arrows_ = nullptr;
};

TEST_F(SpinArrowsTest, ArrowsBesideTheEditStepThroughTheModelWithinItsRange) {
  ASSERT_NE(arrows_, nullptr);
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
  other_probe.Focus("Edit1");
  EXPECT_EQ(spin.text(), "9");
  probe.Focus("SpinEdit1");
  probe.Focus("Edit1");
  EXPECT_EQ(spin.text(), "6");
}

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
  hit.pt = {20, 15};
  hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
  hit.ti.lpszText = text;
  ASSERT_TRUE(
      SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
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
  EXPECT_EQ(window.WindowOf(edit), nullptr);
  EXPECT_THROW(window.window(), std::logic_error);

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
  EXPECT_EQ(window.window(), top) << "built once";
  EXPECT_TRUE(IsWindowVisible(top));
}

TEST(FormWindowTest, ProgramEndsWhenItsMainWindowHides) {
  controls::Form form("Main");
  form.SetPlace({0, 0, 100, 50});
  winview::FormWindow window(form);
  Win32Probe probe(window);
  form.Show();
  probe.Later([&form] { form.Hide(); });
  EXPECT_EQ(winview::RunUntilHidden(form), 0);
  EXPECT_FALSE(IsWindowVisible(window.window()));
}

// The popup menu of a control: made the first time it opens, on a right
// click on the control, and on the Menu key or Shift+F10 while the control
// has the focus; its item runs its handler.
class PopupMenuTest : public ::testing::Test {
 protected:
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
    post_opening();
    probe_.Later([] {
      for (const UINT key : {VK_DOWN, VK_RETURN}) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (LPARAM{3} << 30));
      }
    });
    winview::ProcessPending();
  }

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
  EXPECT_EQ(window_.MenuOf(menu_), nullptr);
  const HWND start = window_.WindowOf(start_);
  OpenAndPick([start] {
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
  SetFocus(start);
  OpenAndPick([start] {
    PostMessageW(start, WM_KEYDOWN, VK_APPS, 1);
    PostMessageW(start, WM_KEYUP, VK_APPS, 1 | (LPARAM{3} << 30));
  });
  EXPECT_EQ(copied_, 1);

  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  OpenAndPick([start] {
    PostMessageW(start, WM_SYSKEYDOWN, VK_F10, 1);
    PostMessageW(start, WM_SYSKEYUP, VK_F10, 1 | (LPARAM{3} << 30));
  });
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(copied_, 2);
}

// The program's about box, as its own module builds it.
class AboutBoxWindowTest : public ::testing::Test {
 protected:
  AboutBoxWindowTest() { about_.form().Show(); }

  std::vector<std::string> opened_;
  ui::AboutBox about_{
      [this](const std::string& address) { opened_.push_back(address); }};
  winview::FormWindow window_{about_.form()};
  Win32Probe probe_{window_};
};

TEST_F(AboutBoxWindowTest, CentredDialogWithFocusOnOkWhichEnterPresses) {
  const HWND box = window_.window();
  const auto style = static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE));
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  RECT rect;
  GetWindowRect(box, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_NEAR((rect.left + rect.right) / 2,
              (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2,
              (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
  EXPECT_EQ(probe_.Place("AboutBox"), (ShownPlace{0, 0, 295, 195}));
  EXPECT_EQ(probe_.Place("Label2").left, 8 + 20) << "inside the panel";

  EXPECT_EQ(probe_.Focused(), "OKButton");
  probe_.Press(Key::kEnter);
  EXPECT_FALSE(about_.form().visible());
  EXPECT_FALSE(IsWindowVisible(box));
}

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
