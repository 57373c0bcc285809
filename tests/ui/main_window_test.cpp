// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/notebook.h"
#include "window_state.h"

namespace korvel::ui {
namespace {

using testing::DesignSwitches;
using ::testing::ElementsAre;
using testing::ExpectState;

std::vector<std::string> ChildNames(const controls::Control& control) {
  std::vector<std::string> names;
  for (const controls::Control* child : control.children()) {
    names.push_back(child->name());
  }
  return names;
}

std::vector<std::string> InTabOrder(const controls::Control& container) {
  std::vector<const controls::Control*> stops;
  for (const controls::Control* child : container.children()) {
    if (child->tab_order() >= 0) stops.push_back(child);
  }
  std::sort(stops.begin(), stops.end(),
            [](auto* a, auto* b) { return a->tab_order() < b->tab_order(); });
  std::vector<std::string> names;
  for (const controls::Control* stop : stops) names.push_back(stop->name());
  return names;
}

TEST(MainWindowTest, OpensInItsDesignStateWithNoRuleRun) {
  MainWindow window;
  ExpectState(window.form(), DesignSwitches());
  EXPECT_TRUE(window.form().show_hint());
  EXPECT_EQ(window.form().caption(), "Korvel v.1.0b for WinNT/2000/XP");
  EXPECT_EQ(window.form().place().width, 427);
  EXPECT_EQ(window.form().place().height, 256);
  EXPECT_EQ(window.form().top(), 127);
  EXPECT_EQ(window.form().left(), 197);
  EXPECT_EQ(window.form()
                .Get<controls::TabbedNotebook>("TabbedNotebook1")
                .page_index(),
            0u);
}

TEST(MainWindowTest, PagesAndMenuStandInTheirOrder) {
  MainWindow window;
  const controls::Form& form = window.form();
  std::vector<std::string> tabs;
  for (const controls::Control* page :
       form.Get<controls::Control>("TabbedNotebook1").children()) {
    tabs.push_back(page->caption());
  }
  EXPECT_THAT(tabs, ElementsAre("Главная", "HTTP, FTP", "Дополнительно",
                                "Для маньяков", "Управление"));
  EXPECT_THAT(ChildNames(form.Get<controls::Control>("MainMenu1")),
              ElementsAre("mnu_File", "mnu_Integration", "mnu_Help"));
  EXPECT_THAT(ChildNames(form.Get<controls::Control>("mnu_Help")),
              ElementsAre("N1", "mnu_Wget", "mnu_Internet", "N2", "mnu_About"));
  EXPECT_THAT(ChildNames(form.Get<controls::Control>("mnu_Internet")),
              ElementsAre("Korvel1", "mnu_Net", "mnu_RusDocNet"));
}

TEST(MainWindowTest, FocusOrderIsTheDocumentedOne) {
  MainWindow window;
  const controls::Form& form = window.form();
  EXPECT_THAT(InTabOrder(form),
              ElementsAre("TabbedNotebook1", "btn_Start", "UrlEdit",
                          "btnToTray", "BitBtn1", "btnInfo"));
  EXPECT_THAT(InTabOrder(form.Get<controls::Control>("GroupBox3")),
              ElementsAre("CheckBox8", "CheckBox9", "CheckBox12", "CheckBox7"));
  EXPECT_THAT(InTabOrder(form.Get<controls::Control>("GroupBox8")),
              ElementsAre("Edit1", "CheckBox25"));
  EXPECT_THAT(
      InTabOrder(form.Get<controls::Control>("TabPage5")),
      ElementsAre("CheckBox20", "CheckBox22", "CheckBox23", "CheckBox21",
                  "SpinEdit5", "GroupBox9", "CheckBox26"));
  EXPECT_EQ(form.Get<controls::Control>("SpeedButton1").tab_order(), -1)
      << "flat buttons take no focus";
}

TEST(MainWindowTest, EveryOptionControlSitsOnAPage) {
  MainWindow window;
  for (const core::OptionField& field : core::OptionFields()) {
    if (field.control.name.empty()) continue;
    const controls::Control* control =
        window.form().Find(std::string(field.control.name));
    SCOPED_TRACE(field.control.name);
    ASSERT_NE(control, nullptr);
    EXPECT_GT(control->place().width, 0);
    const controls::Control* up = control->parent();
    while (up && up->kind() != controls::Kind::kPage && up != &window.form()) {
      up = up->parent();
    }
    EXPECT_NE(up, nullptr);
  }
}

TEST(MainWindowTest, ShowingAssignsTheTwoLineHintsEveryTime) {
  MainWindow window;
  controls::Form& form = window.form();
  auto& proxy = form.Get<controls::Control>("CheckBox5");
  EXPECT_EQ(proxy.hint(), "");
  form.Show();
  EXPECT_EQ(proxy.hint(),
            "Отключение этого значка заставит WGet НИКОГДА\r\n"
            "не использовать прокси (НЕ рекомендуется).");
  EXPECT_EQ(form.Get<controls::Control>("Label4").hint(), proxy.hint());
  EXPECT_EQ(form.Get<controls::Control>("CheckBox6").hint(),
            "Квота работает только при рекурсивной выгрузке (каталоги).\r\n"
            "Не действует на единичные файлы.");
  proxy.SetHint("");
  form.Hide();
  form.Show();
  EXPECT_NE(proxy.hint(), "");
}

TEST(MainWindowTest, Label4ShowsItsHintWhileHintsAreOff) {
  MainWindow window;
  controls::Form& form = window.form();
  form.Show();
  form.Get<controls::CheckBox>("CheckBox23").Click();
  EXPECT_FALSE(form.show_hint());
  EXPECT_TRUE(form.Get<controls::Control>("Label4").HintShown());
  EXPECT_FALSE(form.Get<controls::Control>("CheckBox5").HintShown());
  EXPECT_FALSE(form.Get<controls::Control>("UrlEdit").HintShown());
  form.Get<controls::CheckBox>("CheckBox23").Click();
  EXPECT_TRUE(form.Get<controls::Control>("UrlEdit").HintShown());
}

TEST(MainWindowTest, ButtonsAndMenuItemsRunTheirActions) {
  MainWindow window;
  std::vector<std::string> ran;
  MainWindowActions actions;
  actions.start = [&] { ran.push_back("start"); };
  actions.view_log = [&] { ran.push_back("log"); };
  actions.show_integration_notice = [&] { ran.push_back("integration"); };
  window.SetActions(actions);
  for (const char* name :
       {"SpeedButton1", "btn_Start", "SpeedButton2", "btnInfo", "mnu_IEadd",
        "mnu_HideContext", "mnu_IEremove", "mnu_About"}) {
    window.form().Get<controls::Control>(name).Click();
  }
  EXPECT_THAT(ran, ElementsAre("start", "start", "log", "log", "integration",
                               "integration", "integration"));
}

TEST(MainWindowTest, EveryCloseRequestAsksTheCloseQuery) {
  for (const char* name : {"SpeedButton3", "btnToTray", "mnu_Exit"}) {
    MainWindow window;
    int asked = 0;
    window.form().SetCloseQuery([&] { return ++asked > 0; });
    window.form().Show();
    window.form().Get<controls::Control>(name).Click();
    EXPECT_EQ(asked, 1) << name;
    EXPECT_FALSE(window.form().visible()) << name;
  }
}

}  // namespace
}  // namespace korvel::ui
