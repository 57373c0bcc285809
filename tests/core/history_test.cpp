// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/form.h"
#include "core/url_login.h"
#include "test_support.h"
#include "ui/messages.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Checks the history kept behind a drop-down field: how a text moves to the front of the list, how
// the list is read from and written to a file, and how a stored number becomes the list's limit.
// Tables of cases drive four parameterized tests, with single tests for what a row cannot express.
// Field ties a window, its combo box and a HistoryList together, so a test fills the control,
// calls the history and reads the result back from either. File tests work in a temporary folder.
const fs::path kFixtures = fs::path(KORVEL_TEST_DATA) / "core" / "fixtures";

// Numbered(3) gives u0, u1, u2. As Remember() puts new texts in front, u0 stands for the newest
// item and the last number for the oldest.
Items Numbered(int count, const std::string& prefix = "u") {
  Items items;
  for (int i = 0; i < count; ++i) items.push_back(prefix + std::to_string(i));
  return items;
}

// A drop-down field in a window, with its history.
struct Field {
  explicit Field(std::size_t limit, Items items = {}, std::string text = "")
      : combo(window.Add<controls::ComboBox>("UrlEdit", nullptr)),
        history(combo, limit) {
    // The items are set past the history and are not cut to its limit, which lets the over-limit
    // rows start with 30 items under a limit of 25.
    combo.SetItems(std::move(items));
    combo.SetText(std::move(text));
  }
  // Members are initialized in declaration order: combo refers to a control that window makes, and
  // history is built on combo. Moving window down would use it before it exists.
  controls::Form window{"Korvel"};
  controls::ComboBox& combo;
  HistoryList history;
};

struct RememberCase {
  std::string name;
  Items before;
  std::string text;
  std::size_t limit;
  Items after;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const RememberCase& c, std::ostream* out) { *out << c.name; }

class RememberTest : public ::testing::TestWithParam<RememberCase> {};

TEST_P(RememberTest, PutsTheTextFirstAndKeepsTheLimitOnce) {
  Field field(GetParam().limit, GetParam().before, GetParam().text);
  int notices = 0;
  // Added after the constructor has filled the field, so that its SetItems is not counted. The
  // comparison adds 1 for a change of the items and 0 for other properties.
  field.window.AddObserver([&](controls::Control&, controls::Property p) {
    notices += p == controls::Property::kItems;
  });
  field.history.Remember();
  EXPECT_EQ(field.history.items(), GetParam().after);
  EXPECT_EQ(field.combo.text(), GetParam().text);
  // One notice per call, however many items move; the already_first row expects it even though its
  // list ends as it began.
  EXPECT_EQ(notices, 1);
}

Items Concat(Items front, const Items& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// The numbered items from..to-1, with the text first.
Items Range(const std::string& first, int from, int to) {
  Items items = {first};
  for (int i = from; i < to; ++i) items.push_back("u" + std::to_string(i));
  return items;
}

// With a limit of 25, a new text on 25 items drops u24 and leaves 25. On 30 items it drops only
// u29 and leaves 30. The known u7 on 30 items leaves its old place and u29 goes as well, so 29
// remain. One call thus drops at most one item from the end and never trims a long list to its
// limit. Of two equal items only the one nearer the front moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberTest,
    ::testing::Values(
        RememberCase{
            "already_first", {"A", "B", "C"}, "A", 25, {"A", "B", "C"}},
        RememberCase{"moves_to_front",
                     {"A", "B", "C", "D", "E"},
                     "D",
                     25,
                     {"D", "A", "B", "C", "E"}},
        RememberCase{"letter_case_counts",
                     {"http://a/"},
                     "HTTP://A/",
                     25,
                     {"HTTP://A/", "http://a/"}},
        RememberCase{"blanks_count", {"a"}, "a ", 25, {"a ", "a"}},
        RememberCase{"new_into_empty", {}, "x", 25, {"x"}},
        RememberCase{"full_list_drops_the_oldest", Numbered(25), "new", 25,
                     Range("new", 0, 24)},
        RememberCase{"folder_history_of_15", Numbered(15), "/dl", 15,
                     Range("/dl", 0, 14)},
        RememberCase{"over_limit_new_keeps_length", Numbered(30), "new", 25,
                     Range("new", 0, 29)},
        RememberCase{"over_limit_known_loses_one", Numbered(30), "u7", 25,
                     Concat(Range("u7", 0, 7), Range("u8", 9, 29))},
        RememberCase{"highest_duplicate_moves",
                     {"A", "X", "B", "C", "X", "D"},
                     "X",
                     25,
                     {"X", "A", "X", "B", "C", "D"}},
        RememberCase{"empty_text_is_recorded", {"A"}, "", 25, {"", "A"}},
        RememberCase{
            "empty_item_moves", {"A", "", "B"}, "", 25, {"", "A", "B"}},
        RememberCase{"marker_is_recorded",
                     {"/dl"},
                     "[текущая]",
                     15,
                     {"[текущая]", "/dl"}}),
    [](const auto& row) { return row.param.name; });

struct LoadCase {
  std::string fixture;
  Items items;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.fixture; }

class LoadFromFileTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFromFileTest, ReadsEveryLineAndLeavesTheText) {
  // The fixture's text in the system's encoding of text files.
  TempDir dir;
  testing::WriteSystemText(dir / "urlcache.vss",
                           ReadFile(kFixtures / GetParam().fixture));
  // The "old" item must vanish, since loading replaces the list, while the field's text must
  // survive it.
  Field field(5, {"old"}, "http://");
  // The result is an optional error, so false means success.
  EXPECT_FALSE(field.history.LoadFromFile(dir / "urlcache.vss"));
  EXPECT_EQ(field.history.items(), GetParam().items);
  EXPECT_EQ(field.combo.text(), "http://");
}

// An empty line stays an item and so does a single blank; an empty file gives an empty list, not
// one empty item.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFromFileTest,
    ::testing::Values(
        LoadCase{"crlf.vss", {"http://a/", "http://b/", "http://c/"}},
        LoadCase{"lone_cr.vss", {"one", "two", "three"}},
        LoadCase{"lone_lf.vss", {"one", "two", "", "four"}},
        LoadCase{"lf_cr.vss", {"one", "", "two", ""}},
        LoadCase{"mixed.vss", {"mixed", "", "", "", "end"}},
        LoadCase{"no_last_line_end.vss", {"one", "two"}},
        LoadCase{"nul_in_third_line.vss", {"one", "two", "thr"}},
        LoadCase{"empty_and_blank_items.vss", {"", "", "[текущая]", " "}},
        LoadCase{"empty.vss", {}}),
    [](const auto& row) {
      // A test name may hold only letters, digits and underscores, so "lone_cr.vss" becomes
      // "lone_cr".
      std::string name = row.param.fixture;
      return name.substr(0, name.find('.'));
    });

// Loading ignores the limit: all 30 items stay under a limit of 25. The suite name does not clash
// with the parameterized tests, which are registered as Cases/LoadFromFileTest.
TEST(LoadFromFileTest, KeepsAListLongerThanTheLimit) {
  TempDir dir;
  WriteFile(dir / "urlcache.vss", JoinHistoryLines(Numbered(30)));
  Field field(25);
  EXPECT_FALSE(field.history.LoadFromFile(dir / "urlcache.vss"));
  EXPECT_EQ(field.history.items(), Numbered(30));
}

TEST(LoadFromFileTest, KeepsNoPasswordOfAUrl) {
  TempDir dir;
  WriteFile(dir / "urlcache.vss", "http://u:p@h/\r\nftp://h/\r\n");
  controls::Form window("Korvel");
  auto& combo = window.Add<controls::ComboBox>("UrlEdit", nullptr);
  HistoryList history(combo, 25, {}, &WithoutUrlPassword);
  EXPECT_FALSE(history.LoadFromFile(dir / "urlcache.vss"));
  EXPECT_EQ(history.items(), (Items{"http://u@h/", "ftp://h/"}));
}

struct SaveCase {
  std::string name;
  Items items;
  std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

// What a file keeps of a byte that is no UTF-8: the byte itself, except on
// Windows, whose fields never hold one, where it is "?" as any character
// that the code page lacks.
#ifdef _WIN32
constexpr std::string_view kNoUtf8Byte = "?";
#else
constexpr std::string_view kNoUtf8Byte = "\xff";
#endif

class SaveToFileTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveToFileTest, WritesEveryItemWithCrLf) {
  TempDir dir;
  // Saving must replace the whole file; any rest of this longer text would show, most plainly in
  // the row that expects an empty file.
  WriteFile(dir / "urlcache.vss", "an older and longer content\r\n");
  Field field(25, GetParam().items);
  EXPECT_FALSE(field.history.SaveToFile(dir / "urlcache.vss"));
  EXPECT_EQ(testing::ReadSystemText(dir / "urlcache.vss"), GetParam().bytes);
}

// An empty list writes no bytes, whereas an empty item writes a bare CRLF, so the two remain
// distinct on disk.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveToFileTest,
    ::testing::Values(
        SaveCase{"empty_list_empty_file", {}, ""},
        SaveCase{"items", {"http://a/", "", " b "}, "http://a/\r\n\r\n b \r\n"},
        SaveCase{"bytes_as_they_are",
                 {"[текущая]", "\xff\x01"},
                 "[текущая]\r\n" + std::string(kNoUtf8Byte) + "\x01\r\n"}),
    [](const auto& row) { return row.param.name; });

TEST(SaveToFileTest, WritesLfOnlyFileBackWithCrLf) {
  TempDir dir;
  Field field(25);
  ASSERT_FALSE(field.history.LoadFromFile(kFixtures / "lone_lf.vss"));
  ASSERT_FALSE(field.history.SaveToFile(dir / "out.vss"));
  EXPECT_EQ(ReadFile(dir / "out.vss"), "one\r\ntwo\r\n\r\nfour\r\n");
}

TEST(SaveToFileTest, MakesTheStateFolderWhenAsked) {
  TempDir dir;
  Field field(25, {"a"});
  // Both state and korvel are missing here, so more than one level has to be made.
  const fs::path path = dir / "state" / "korvel" / "urlcache.vss";
  EXPECT_FALSE(
      field.history.SaveToFile(path, platform::MissingFolders::kCreate));
  EXPECT_EQ(ReadFile(path), "a\r\n");
}

struct LimitCase {
  std::string name;
  std::optional<std::int64_t> stored;
  std::uint16_t limit;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class UrlHistoryLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(UrlHistoryLimitTest, IsTheStoredNumberModulo65536OrElse25) {
  UrlHistoryLimit limit;
  // Without a stored number the setter is not called at all, and the fallback alone has to supply
  // 25.
  if (GetParam().stored) limit.SetFromStored(*GetParam().stored);
  limit.ApplyFallback();
  EXPECT_EQ(limit.value(), GetParam().limit);
}

// The number wraps first and is judged afterwards: 70000 - 65536 = 4464 is kept, 65541 becomes 5
// and is kept, but 65536 becomes 0 and falls back to 25, as 3 does. -1 wraps to 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlHistoryLimitTest,
    ::testing::Values(LimitCase{"below_five", 3, 25}, LimitCase{"five", 5, 5},
                      LimitCase{"above_the_spin_range", 150, 150},
                      LimitCase{"wraps", 70000, 4464},
                      LimitCase{"wraps_to_zero", 65536, 25},
                      LimitCase{"wraps_to_five", 65541, 5},
                      LimitCase{"minus_one", -1, 65535},
                      LimitCase{"missing", std::nullopt, 25}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::core
