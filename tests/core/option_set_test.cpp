// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/option_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/compose.h"

namespace korvel::core {
namespace {

// Checks that the option controls, the table of fields describing them and the values read from
// them agree. OptionSet is built on an otherwise empty window, so window_ must be declared before
// options_; the tests then reach the controls by their names in OptionFields() or through the
// set's members. They change controls and read Value() or a new Snapshot(), which
// ComposeArguments() can turn into a command's arguments. GoogleTest makes a new fixture for each
// test, so no change carries over.
class OptionSetTest : public ::testing::Test {
 protected:
  controls::Form window_{"Korvel"};
  OptionSet options_{window_};
};

TEST_F(OptionSetTest, HasFortySevenFieldsOfWhichFortyFiveHaveKeys) {
  std::set<std::string_view> fields;
  // Sets, so that a name or key used twice lowers the count and fails the test.
  std::set<std::string_view> keys;
  for (const OptionField& field : OptionFields()) {
    // The two file-type boxes' availability is a view of their controls.
    if (field.kind == FieldKind::kAvailable) continue;
    fields.insert(field.name);
    if (!field.key.empty()) keys.insert(field.key);
  }
  EXPECT_EQ(fields.size(), 47u);
  EXPECT_EQ(keys.size(), 45u);
  // Lookup goes by the exact key, whose hyphen sets it apart from the field's name; the name
  // itself finds nothing.
  EXPECT_EQ(FindFieldByKey("ignore_context-lenght")->name,
            "ignore_context_lenght");
  EXPECT_EQ(FindFieldByKey("ignore_context_lenght"), nullptr);
  // Fields without a key hold an empty one, which a lookup must not match.
  EXPECT_EQ(FindFieldByKey(""), nullptr);
}

// Whether each control is live at design time is the window's layout's;
// the main window's tests check it.
TEST_F(OptionSetTest, EveryControlHoldsItsDesignValueWithoutRunningRules) {
  for (const OptionField& field : OptionFields()) {
    // These kinds are not compared by control here; the window position and the log folder are
    // checked after the loop.
    if (field.kind == FieldKind::kEdge || field.kind == FieldKind::kLogDir ||
        field.kind == FieldKind::kAvailable) {
      continue;
    }
    SCOPED_TRACE(field.control.name);
    controls::Control* control = window_.Find(std::string(field.control.name));
    ASSERT_NE(control, nullptr);
    if (auto* box = dynamic_cast<controls::CheckBox*>(control)) {
      // Design values are text; for a box or radio button "1" means checked and anything else
      // unchecked.
      EXPECT_EQ(box->checked(), field.design == "1");
    } else if (auto* radio = dynamic_cast<controls::RadioButton*>(control)) {
      EXPECT_EQ(radio->checked(), field.design == "1");
    } else if (auto* spin = dynamic_cast<controls::SpinEdit*>(control)) {
      EXPECT_EQ(spin->text(), field.design);
    } else if (auto* edit = dynamic_cast<controls::Edit*>(control)) {
      EXPECT_EQ(edit->text(), field.design);
    }
  }
  EXPECT_EQ(options_.top.Value(), 127);
  EXPECT_EQ(options_.left.Value(), 197);
  EXPECT_EQ(options_.log_dir.Value(), LogDir::kDownloadDir);
  EXPECT_FALSE(options_.log_dir.wget.checked());
  EXPECT_TRUE(options_.log_dir.download_dir.checked());
}

TEST_F(OptionSetTest, PasswordsAreMaskedBoxesWithAnEmailShapedPlaceholder) {
  for (controls::Edit* edit : {&options_.http_passw, &options_.proxy_passw}) {
    EXPECT_EQ(edit->kind(), controls::Kind::kPasswordEdit);
    EXPECT_NE(edit->text().find('@'), std::string::npos);
  }
}

TEST_F(OptionSetTest, ChoicesLiveInTheirGroupBoxes) {
  EXPECT_EQ(options_.downfile.parent()->name(), "GroupBox1");
  EXPECT_EQ(options_.downdir.parent()->name(), "GroupBox1");
  EXPECT_EQ(options_.log_dir.wget.parent()->name(), "GroupBox9");
  // Radio buttons exclude each other only within their parent: this clears download_dir in
  // GroupBox9 but leaves downfile in GroupBox1 checked.
  options_.log_dir.wget.SetChecked(true);
  EXPECT_EQ(options_.log_dir.Value(), LogDir::kWget);
  EXPECT_FALSE(options_.log_dir.download_dir.checked());
  EXPECT_TRUE(options_.downfile.checked()) << "another choice is untouched";
}

// A design value that switched an option on would appear here as an extra argument beside the URL
// placeholder.
TEST_F(OptionSetTest, DesignStateComposesToTheUrlAlone) {
  EXPECT_EQ(platform::ParameterText(ComposeArguments(options_.Snapshot())),
            "http://");
}

// Each field falls back to its own minimum, here 1, 0 and 5, rather than to a common zero.
TEST_F(OptionSetTest, SpinFieldsReadTheirMinimumForNoNumber) {
  options_.recurse.SetText("");
  options_.wait_time.SetText("x");
  options_.num_of_saved_links.SetText("-");
  const OptionValues values = options_.Snapshot();
  EXPECT_EQ(values.recurse, 1);
  EXPECT_EQ(values.wait_time, 0);
  EXPECT_EQ(values.num_of_saved_links, 5);
}

TEST_F(OptionSetTest, IntegersAreClampedWhenSetFromCode) {
  options_.connects_number.SetValue(5000);
  options_.quote.SetValue(-3);
  EXPECT_EQ(options_.connects_number.Value(), 1000);
  EXPECT_EQ(options_.quote.Value(), 0);
}

TEST_F(OptionSetTest, SnapshotCarriesTheTypeListsAvailability) {
  options_.only_types.SetEnabled(false);  // as the main window starts it
  // A disabled box can still be checked from code, so the snapshot reports the check and the
  // availability separately.
  options_.only_types.SetChecked(true);
  EXPECT_TRUE(options_.Snapshot().only_types);
  EXPECT_FALSE(options_.Snapshot().only_types_available);
  options_.only_types.SetEnabled(true);
  EXPECT_TRUE(options_.Snapshot().only_types_available);
}

// Unlike the numeric options, positions pass through unclamped, even a negative one.
TEST_F(OptionSetTest, PositionFieldsMoveTheWindow) {
  options_.top.Set(-20);
  options_.left.Set(3000);
  EXPECT_EQ(window_.top(), -20);
  EXPECT_EQ(window_.left(), 3000);
}

TEST(CurrentFolderMarkerTest, OnlyTheExactTextIsTheMarker) {
  EXPECT_TRUE(IsCurrentFolderMarker("[текущая]"));
  EXPECT_FALSE(IsCurrentFolderMarker("[текущая] "));
  EXPECT_FALSE(IsCurrentFolderMarker("[ТЕКУЩАЯ]"));
  EXPECT_FALSE(IsCurrentFolderMarker(""));
}

}  // namespace
}  // namespace korvel::core
