// SPDX-License-Identifier: GPL-3.0-or-later
// The walk every renderer takes over a form, seen through a renderer that
// writes down what it is asked to make and mirror.
#include "controls/form_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/notebook.h"

namespace korvel::controls {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Attaches a renderer that adds a line of text to asked for each recorded request, and compares
// that list with the walk expected over a small form. A test either reads the list straight after
// construction, which covers the build, or clears it first so that later changes to the model
// stand alone. The renderer remembers the controls it was told to make, and a change to a control
// outside that set leaves no entry. NameOf gives the word for a property in those entries, or its
// number when it has no word for it.
std::string NameOf(Property property) {
  switch (property) {
    case Property::kFont:
      return "font";
    case Property::kPage:
      return "page";
    case Property::kVisible:
      return "visible";
    case Property::kCaption:
      return "caption";
    case Property::kPlace:
      return "place";
    case Property::kPosition:
      return "position";
    case Property::kEnabled:
      return "enabled";
    default:
      return "property " + std::to_string(static_cast<int>(property));
  }
}

class RecordingRenderer : public FormRenderer {
 public:
  RecordingRenderer(Form& form, bool build_when_shown,
                    Pages pages = Pages::kShown)
      : FormRenderer(form) {
    // Start runs in this constructor because the walk calls the overrides below: from the base
    // constructor they would not reach this class, and asked and made_ would not exist yet.
    Start(build_when_shown, pages);
  }
  // Stop runs while the overrides and both members are still alive. Each test keeps its renderer
  // as a local, so this also happens before the fixture destroys the form.
  ~RecordingRenderer() override { Stop(); }

  std::vector<std::string> asked;

 private:
  void MakeWindow() override { asked.push_back("make window"); }
  void Make(Control& control) override {
    asked.push_back("make " + control.name());
    made_.insert(&control);
  }
  void MakeMenu(Control& main_menu) override {
    // The menu is not added to made_, so MirrorControl would refuse a property change for it.
    asked.push_back("make menu " + main_menu.name());
  }
  void FinishWindow() override { asked.push_back("finish window"); }
  void FinishPage(const Control& page) override {
    asked.push_back("finish " + page.name());
  }
  void MirrorNew(Control& control,
                 std::span<const Property> properties) override {
    // The last property alone decides the word "hidden", so kVisible has to end the span, as it
    // does for Box. The empty check comes first because back() on an empty span is undefined.
    const bool visible =
        !properties.empty() && properties.back() == Property::kVisible;
    asked.push_back("new " + control.name() + (visible ? " hidden" : ""));
  }
  bool MirrorControl(Control& control, Property property) override {
    // A control that was not made is answered with false and no entry, so asked holds just the
    // changes that had something to land on.
    if (!made_.contains(&control)) return false;
    asked.push_back(control.name() + " " + NameOf(property));
    return true;
  }
  void MirrorWindow(Property property) override {
    asked.push_back("window " + NameOf(property));
  }
  void RunModal() override { asked.push_back("modal"); }

  std::set<const Control*> made_;
};

// A form with a notebook of two pages, a group box in the first, a control
// hidden in it, and a control on the second.
class FormRendererTest : public ::testing::Test {
 protected:
  FormRendererTest() {
    auto& notebook = form_.Add<TabbedNotebook>("Notebook", nullptr);
    auto& first = form_.Add<Page>("Page1", &notebook);
    auto& second = form_.Add<Page>("Page2", &notebook);
    group_ = &form_.Add<Container>("Group", &first, Kind::kGroupBox);
    box_ = &form_.Add<CheckBox>("Box", group_);
    // Hidden before a renderer exists, so the build has to report "new Box hidden", and a later
    // SetVisible(true) is a real change.
    box_->SetVisible(false);
    other_ = &form_.Add<CheckBox>("Other", &second);
    form_.Add<Container>("Menu", nullptr, Kind::kMainMenu);
  }

  Form form_{"Form"};
  Container* group_;
  CheckBox* box_;
  CheckBox* other_;
};

TEST_F(FormRendererTest, BuildsEachContainerBeforeItsControls) {
  const RecordingRenderer renderer(form_, false);
  // Other is absent because Page2 is not showing, though the page itself is made. The notebook's
  // page is set once both pages exist.
  EXPECT_THAT(
      renderer.asked,
      ElementsAre("make window", "window font", "make Notebook", "new Notebook",
                  "make Page1", "new Page1", "make Group", "new Group",
                  "make Box", "new Box hidden", "make Page2", "new Page2",
                  "Notebook page", "make menu Menu", "finish window",
                  "window caption", "window place", "window position",
                  "window enabled"));
}

TEST_F(FormRendererTest, MakesAnotherPagesControlsWhenItFirstShows) {
  RecordingRenderer renderer(form_, false);
  renderer.asked.clear();
  other_->SetEnabled(false);
  EXPECT_THAT(renderer.asked, IsEmpty());

  auto& notebook = form_.Get<TabbedNotebook>("Notebook");
  notebook.SetPageIndex(1);
  // Made as the model is by then, before the notebook shows the page.
  EXPECT_THAT(renderer.asked, ElementsAre("make Other", "new Other",
                                          "finish Page2", "Notebook page"));
  renderer.asked.clear();
  // Page2's controls exist by the second visit, so each switch gives just the page change.
  notebook.SetPageIndex(0);
  notebook.SetPageIndex(1);
  EXPECT_THAT(renderer.asked, ElementsAre("Notebook page", "Notebook page"));
}

TEST_F(FormRendererTest, MakesEveryPagesControlsWhenAsked) {
  const RecordingRenderer renderer(form_, false, FormRenderer::Pages::kEvery);
  EXPECT_THAT(renderer.asked, ::testing::Contains("make Other"));
  EXPECT_THAT(renderer.asked,
              ::testing::Not(::testing::Contains("finish Page2")));
}

TEST_F(FormRendererTest, BuildsWhenFirstShownAndPassesEarlierChangesOver) {
  RecordingRenderer renderer(form_, true);
  box_->SetVisible(true);
  EXPECT_THAT(renderer.asked, IsEmpty());

  form_.Show();
  EXPECT_EQ(renderer.asked.front(), "make window");
  EXPECT_EQ(renderer.asked.back(), "window visible");
  // The box is made as the model is by then: shown.
  EXPECT_THAT(renderer.asked, ::testing::Contains("new Box"));
}

TEST_F(FormRendererTest, HandsChangesToTheWindowOrTheControl) {
  RecordingRenderer renderer(form_, false);
  renderer.asked.clear();
  form_.SetCaption("Other");
  box_->SetVisible(true);
  EXPECT_THAT(renderer.asked, ElementsAre("window caption", "Box visible"));
}

TEST_F(FormRendererTest, AFontReachesEveryDescendant) {
  RecordingRenderer renderer(form_, false);
  renderer.asked.clear();
  group_->SetFont(Font{.name = "Tahoma"});
  EXPECT_THAT(renderer.asked, ElementsAre("Group font", "Box font"));

  renderer.asked.clear();
  // Group and Box are told again although Group was given its own font above; Other is missing
  // because its page has not shown.
  form_.SetFont(Font{.name = "Tahoma"});
  EXPECT_THAT(renderer.asked,
              ElementsAre("window font", "Notebook font", "Page1 font",
                          "Group font", "Box font", "Page2 font"));
}

}  // namespace
}  // namespace korvel::controls
