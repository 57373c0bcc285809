// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::ui {
namespace {

using ::testing::ElementsAre;

// Checks the about box through its form: clicked labels must hand their addresses to the callback
// in order, and showing, OK and closing must change its visibility.
TEST(AboutBoxTest, LinksOpenTheirAddresses) {
  std::vector<std::string> opened;
  AboutBox about(
      [&](const std::string& address) { opened.push_back(address); });
  about.form().Get<controls::Label>("Label2").Click();
  about.form().Get<controls::Label>("Label3").Click();
  EXPECT_THAT(opened, ElementsAre("https://korvel.example.org/",
                                  "https://www.example.org/"));
}

TEST(AboutBoxTest, OneBoxBroughtToTheFrontAndHiddenByOk) {
  AboutBox about([](const std::string&) {});
  controls::Form& form = about.form();
  EXPECT_FALSE(form.visible());
  int raised = 0;
  form.AddObserver([&](controls::Control&, controls::Property property) {
    // The comparison adds 1 for an activation and 0 for any other property.
    raised += property == controls::Property::kActivate;
  });
  about.Show();
  about.Show();
  EXPECT_TRUE(form.visible());
  // The first Show() makes the box visible; only the second, which finds it visible, has to bring
  // it forward.
  EXPECT_EQ(raised, 1);
  form.Get<controls::Control>("OKButton").Click();
  EXPECT_FALSE(form.visible());
  about.Show();
  // Shown again first, since OK has already hidden the box and the check would prove nothing.
  form.Close();
  EXPECT_FALSE(form.visible()) << "the close box hides it too";
}

}  // namespace
}  // namespace korvel::ui
