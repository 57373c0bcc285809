// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"
#include "test_window.h"
#include "ui/messages.h"

namespace korvel::settings {
namespace {

namespace fs = std::filesystem;
using controls::Colour;
using ::testing::TestWithParam;

// A fresh main window and a folder for each test.
template <class Base = ::testing::Test>
class ReaderFixture : public Base {
 protected:
  testing::TempDir folder_;
  TestWindow window_;
  // Refers into window_, which has to stay declared above it, since members are built in the order
  // of their declaration.
  core::OptionSet& o_ = window_.options();
};

using ReaderTest = ReaderFixture<>;

// State and colour are checked apart, since a field could be enabled and still be drawn as greyed;
// the name tells which control failed.
void ExpectLive(const controls::Control& control) {
  EXPECT_TRUE(control.enabled()) << control.name();
  EXPECT_EQ(control.colour(), Colour::clWindow) << control.name();
}

void ExpectGreyed(const controls::Control& control) {
  EXPECT_FALSE(control.enabled()) << control.name();
  EXPECT_EQ(control.colour(), Colour::clActiveBorder) << control.name();
}

// One settings file and what the window shows after reading it.
struct FileCase {
  // The name of a file among the fixtures; its part before the dot also becomes the test's name.
  std::string fixture;
  std::function<void(TestWindow&)> expect;
};

// googletest finds this by argument lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const FileCase& row, std::ostream* out) { *out << row.fixture; }

using ReaderFileTest = ReaderFixture<TestWithParam<FileCase>>;

TEST_P(ReaderFileTest, AppliesTheFile) {
  const ReadResult result =
      ui::ReadSettings(window_, Fixture(GetParam().fixture));
  // Lines that the reader ignores are not errors, so even a file that changes nothing has to read
  // without one.
  EXPECT_EQ(result.error, std::nullopt);
  GetParam().expect(window_);
}

// Files that must change nothing at all.
void Unchanged(TestWindow& window) {
  // A fresh window serves as the measure, and comparing differences makes a failure name just the
  // controls that moved.
  TestWindow design;
  EXPECT_EQ(Differences(StateOf(design.form()), StateOf(window.form())),
            (decltype(Differences({}, {})){}));
}

const FileCase kFileCases[] = {
    {"position.ini",
     [](TestWindow& w) {
       EXPECT_FALSE(w.options().save_window_pos.checked());
       // A position has no range, so a negative top is taken as it is.
       EXPECT_EQ(w.form().top(), -20);
       EXPECT_EQ(w.form().left(), 1500);
     }},
    {"texts.ini",
     [](TestWindow& w) {
       // Only the first "=" splits a line; blanks, semicolons and further equal signs belong to
       // the value.
       EXPECT_EQ(w.options().string_only_types.text(), " a=b; c ");
       EXPECT_EQ(w.options().http_login.text(), ";user name;");
       EXPECT_EQ(w.options().name_user_agent.text(), "Agent/1.0 (x=y)");
     }},
    {"ignored_lines.ini", Unchanged},
    // Lines end at CR LF, a lone CR or a lone LF alike.
    {"lf_only_comment.ini",
     [](TestWindow& w) {
       EXPECT_EQ(w.options().recurse.text(), "7");
       EXPECT_EQ(w.options().wait_time.text(), "3");
     }},
    {"empty_texts.ini", Unchanged},
    {"log_dir_capitals.ini", Unchanged},
    {"duplicates.ini",
     [](TestWindow& w) {
       EXPECT_EQ(w.options().recurse.text(), "7");
       EXPECT_EQ(w.options().wait_time.text(), "4");
       EXPECT_EQ(w.options().http_login.text(), "second");
     }},
    {"lf_only_keys.ini",
     [](TestWindow& w) {
       EXPECT_EQ(w.options().http_login.text(), "a");
       EXPECT_EQ(w.options().recurse.text(), "7");
     }},
    {"mixed_line_ends.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_EQ(o.recurse.text(), "7");
       EXPECT_EQ(o.wait_time.text(), "3");
       EXPECT_EQ(o.quote.text(), "9");
       // A line end left on a value would show here: "a b" followed by a CR is another text.
       EXPECT_EQ(o.http_login.text(), "a b");
       EXPECT_EQ(o.proxy_login.text(), "c");
     }},
    {"lone_cr.ini",
     [](TestWindow& w) {
       EXPECT_EQ(w.options().recurse.text(), "7");
       EXPECT_EQ(w.options().wait_time.text(), "3");
     }},
    {"ctrl_z.ini",
     [](TestWindow& w) {
       EXPECT_EQ(w.options().recurse.text(), "7");
       EXPECT_EQ(w.options().http_login.text(), "ab");
       EXPECT_EQ(w.options().wait_time.text(), "30");
     }},
    {"nul_bytes.ini",
     [](TestWindow& w) {
       // The length is given because the literal alone would end at the NUL and leave just "a".
       EXPECT_EQ(w.options().http_login.text(), std::string("a\0b", 3));
       EXPECT_EQ(w.options().recurse.text(), "5");
     }},
    {"downfile_0.ini",
     [](TestWindow& w) {
       EXPECT_FALSE(w.options().downfile.checked());
       // Turning one choice off does not turn the other on, so neither is chosen afterwards.
       EXPECT_FALSE(w.options().downdir.checked());
     }},
    {"downdir_types_off.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_TRUE(o.downdir.checked());
       EXPECT_FALSE(o.downfile.checked());
       EXPECT_FALSE(o.continue_exist.enabled());
       EXPECT_TRUE(o.include_subdirs.enabled());
       EXPECT_TRUE(w.form().Get<controls::Label>("Label3").enabled());
       ExpectLive(o.recurse);
       EXPECT_FALSE(o.only_types.checked());
       EXPECT_FALSE(o.no_types.checked());
       EXPECT_TRUE(o.only_types.enabled());
       EXPECT_TRUE(o.no_types.enabled());
       // With neither list chosen both inputs stay live; type_lists.ini shows the other case,
       // where choosing one greys the other's input.
       ExpectLive(o.string_only_types);
       ExpectLive(o.string_no_types);
     }},
    {"save_command_on_off.ini",
     [](TestWindow& w) {
       // The second line's click rule greys the command log's name.
       EXPECT_FALSE(w.options().save_command.checked());
       ExpectGreyed(w.options().commandstring_file);
     }},
    {"directory_options.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_TRUE(o.no_local_subdirs.checked());
       EXPECT_TRUE(o.always_create_dirs.checked());
       // The two options are disabled but keep their ticks.
       EXPECT_FALSE(o.no_local_subdirs.enabled());
       EXPECT_FALSE(o.always_create_dirs.enabled());
     }},
    {"hints_off.ini",
     [](TestWindow& w) {
       EXPECT_FALSE(w.options().show_hint.checked());
       // The box is not enough: the form's own setting has to follow it.
       EXPECT_FALSE(w.form().show_hint());
       EXPECT_FALSE(w.options().save_command.checked());
     }},
    {"log_dir_wget.ini",
     [](TestWindow& w) {
       EXPECT_TRUE(w.options().log_dir.wget.checked());
       EXPECT_FALSE(w.options().log_dir.download_dir.checked());
     }},
    {"column_quirk.ini",
     [](TestWindow& w) {
       // The "=" at column 267 splits as if at column 11; the one at column
       // 256 as if there were none.
       EXPECT_EQ(w.options().http_login.text(),
                 std::string(255, '#') + "=tail");
       // Columns wrap at 256: 267 becomes 11, just after the ten characters of http_login, so the
       // value runs from column 12 and holds 255 '#' before "=tail". 256 becomes 0, which counts
       // as no "=", and proxy_login is not set.
       EXPECT_EQ(w.options().proxy_login.text(), "anonimous");
     }},
    {"rule_n_and_rule_1.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_TRUE(o.save_log.checked());
       // Not one of the rule N flags, so only 1 turns it on; its login field is greyed along with
       // it.
       EXPECT_FALSE(o.enable_http_passw.checked());
       ExpectGreyed(o.http_login);
       EXPECT_FALSE(o.user_agent.checked());
       EXPECT_FALSE(o.run_wget_minimize.checked());
     }},
    {"rule_1_inputs.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       // Pointers to the common base let fields of different types share one loop.
       for (controls::Control* input :
            std::initializer_list<controls::Control*>{
                &o.http_login, &o.http_passw, &o.proxy_login, &o.proxy_passw,
                &o.connects_number, &o.wait_time, &o.quote, &o.file_with_links,
                &o.name_user_agent}) {
         ExpectLive(*input);
       }
     }},
    {"type_lists.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_FALSE(o.only_types.checked());
       EXPECT_TRUE(o.no_types.checked());
       ExpectLive(o.string_no_types);
       ExpectGreyed(o.string_only_types);
     }},
    {"save_off.ini",
     [](TestWindow& w) {
       core::OptionSet& o = w.options();
       EXPECT_FALSE(o.save_options.checked());
       EXPECT_TRUE(o.save_window_pos.checked());
       // Greying follows save_options, while the tick itself stays.
       EXPECT_FALSE(o.save_window_pos.enabled());
       EXPECT_FALSE(o.save_links.checked());
       ExpectGreyed(o.num_of_saved_links);
     }},
    {"plain_passwords.ini",
     [](TestWindow& w) {
       // A value without the "sealed:" prefix is taken as the password itself, its blanks and
       // signs included.
       EXPECT_EQ(w.options().http_passw.text(), "plain secret=1;");
       EXPECT_EQ(w.options().proxy_passw.text(), " p");
     }},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderFileTest,
                         ::testing::ValuesIn(kFileCases), [](const auto& row) {
                           // Test names may not hold a dot, so "lone_cr.ini" becomes "lone_cr";
                           // two fixtures that differ only after the dot would clash.
                           return row.param.fixture.substr(
                               0, row.param.fixture.find('.'));
                         });

// One line and the value it leaves; the window's position has no range, so
// it shows the number as read.
struct NumberCase {
  std::string line;
  std::string recurse;
  // The top that a fresh window has, so a row about recurse also checks that the window did not
  // move.
  int top = 127;
};

void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.line; }

using ReaderNumberTest = ReaderFixture<TestWithParam<NumberCase>>;

// A fresh window shows 5 for recurse, so "5" in a row means that the line was refused. An accepted
// number is then brought into the field's range: 500 becomes 100 and -3 becomes 1.
TEST_P(ReaderNumberTest, TakesOnlyTheTwoValidShapes) {
  ui::ApplySettings(window_, GetParam().line);
  EXPECT_EQ(window_.options().recurse.text(), GetParam().recurse);
  EXPECT_EQ(window_.form().top(), GetParam().top);
}

// The two shapes are a decimal number with an optional sign and a "$" with hexadecimal digits;
// blanks may stand before either, nothing may follow. Hexadecimal fills 32 bits and is then read
// as signed, so $FFFFFFFF is -1. Leading zeros do not count: $000000000A is 10, while $123456789
// needs 33 bits and is refused. Decimal has to fit an int, so 2147483648, one more than INT_MAX,
// leaves top at 127.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReaderNumberTest,
    ::testing::Values(
        NumberCase{"recurse=500", "100"}, NumberCase{"recurse=7", "7"},
        NumberCase{"recurse=+7", "7"}, NumberCase{"recurse=   7", "7"},
        NumberCase{"recurse=-3", "1"}, NumberCase{"recurse=7x", "5"},
        NumberCase{"recurse=7 ", "5"}, NumberCase{"recurse=7.0", "5"},
        NumberCase{"recurse=", "5"}, NumberCase{"recurse=-", "5"},
        NumberCase{"recurse=$0A", "10"}, NumberCase{"recurse=$0a", "10"},
        NumberCase{"recurse=  $000000000A", "10"}, NumberCase{"recurse=$", "5"},
        NumberCase{"recurse=-$0A", "5"}, NumberCase{"recurse=$123456789", "5"},
        NumberCase{"recurse=$G", "5"}, NumberCase{"top=$FFFFFFFF", "5", -1},
        NumberCase{"top=-2147483648", "5", INT_MIN},
        NumberCase{"top=2147483647", "5", INT_MAX},
        NumberCase{"top=2147483648", "5", 127},
        NumberCase{"top=-2147483649", "5", 127},
        NumberCase{"top=99999999999999999999", "5", 127}));

struct LinksCase {
  std::string value;
  std::string shown;
  // Sixteen bits wide, which is what makes large and negative values wrap.
  std::uint16_t limit;
};

using ReaderLinksTest = ReaderFixture<TestWithParam<LinksCase>>;

// One number goes two ways: the field shows it held between 5 and 100, while the limit keeps its
// low 16 bits.
TEST_P(ReaderLinksTest, ClampsTheFieldButNotTheHistoryLimit) {
  const ReadResult result =
      ui::ApplySettings(window_, "num_of_saved_links=" + GetParam().value);
  EXPECT_EQ(window_.options().num_of_saved_links.text(), GetParam().shown);
  EXPECT_EQ(result.url_history_limit, GetParam().limit);
}

// 70000 shows as 100 but limits to 70000 - 65536 = 4464; -1 wraps to 65535 and 65536 to 0. "forty"
// is no number, so the field keeps its 25 and the limit stays 0.
INSTANTIATE_TEST_SUITE_P(Values, ReaderLinksTest,
                         ::testing::Values(LinksCase{"3", "5", 3},
                                           LinksCase{"-1", "5", 65535},
                                           LinksCase{"70000", "100", 4464},
                                           LinksCase{"40", "40", 40},
                                           LinksCase{"65536", "100", 0},
                                           LinksCase{"forty", "25", 0}));

// "=2" turns on the flags of rule N and no other: not those that only 1
// turns on, nor save_window_pos, which nothing turns on.
TEST_F(ReaderTest, TwoTurnsOnExactlyTheRuleNFlags) {
  // The keys have to be spelled as in the settings file, "ignore_context-lenght" included, or the
  // lookup below would miss them.
  const std::set<std::string_view> rule_n = {
      "save_log",         "save_options",           "save_links",
      "continue_exist",   "run_wget_minimize",      "include_subdirs",
      "def_proxy",        "passive_connect",        "no_local_links",
      "no_sitename_dirs", "absolute_links_convert", "ignore_context-lenght",
      "show_hint"};
  for (const core::OptionField& field : core::OptionFields()) {
    // log_dir is left out because it takes words such as "wget" and not numbers; fields without a
    // key have no line in the file.
    if (field.key.empty() || field.key == "log_dir" ||
        (field.kind != core::FieldKind::kFlag &&
         field.kind != core::FieldKind::kChoice)) {
      continue;
    }
    SCOPED_TRACE(field.key);
    // A new window for each field keeps the click rules of one from showing in the next.
    TestWindow window;
    const std::string control(field.control.name);
    // The 0 first clears a flag that a fresh window has on, so that the final state comes from the
    // 2 alone.
    for (const char* value : {"0", "2"}) {
      ui::ApplySettings(window, std::string(field.key) + "=" + value);
    }
    const controls::Control* found = window.form().Find(control);
    // The cast gives null for a control that is no CheckBox, which leads to the RadioButton
    // branch.
    const bool on =
        dynamic_cast<const controls::CheckBox*>(found)
            ? dynamic_cast<const controls::CheckBox*>(found)->checked()
            : dynamic_cast<const controls::RadioButton*>(found)->checked();
    EXPECT_EQ(on, rule_n.contains(field.key));
  }
}

// Reading unseals nothing: a sealed value comes back as stored, and its
// field keeps its text; a later plain value withdraws it.
TEST_F(ReaderTest, ASealedPasswordComesBackAsStoredAndItsFieldKeepsItsText) {
  const std::string design = o_.http_passw.text();
  const ReadResult result = ui::ApplySettings(
      window_,
      "http_passw=sealed:v2:x\r\nproxy_passw=sealed:dpapi:y\r\n"
      "proxy_passw=plain\r\n");
  EXPECT_EQ(result.sealed_passwords.http_passw, "sealed:v2:x");
  // The plain line comes after the sealed one for the same key and withdraws it.
  EXPECT_EQ(result.sealed_passwords.proxy_passw, std::nullopt);
  EXPECT_EQ(o_.http_passw.text(), design);
  EXPECT_EQ(o_.proxy_passw.text(), "plain");
}

// Tries a missing file and a folder in the file's place; both count as having no settings, not as
// an error.
TEST_F(ReaderTest, NoFileChangesNothing) {
  const WindowState before = StateOf(window_.form());
  for (const auto& path : {folder_ / "korvel.ini", folder_.path()}) {
    const ReadResult result = ui::ReadSettings(window_, path);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.url_history_limit, 0);
  }
  EXPECT_EQ(StateOf(window_.form()), before);
}

TEST_F(ReaderTest, AReadFailingHalfwayAppliesNoLineOfTheFile) {
  const fs::path ini = folder_ / "korvel.ini";
  // The long tail makes the file too big for a single read, so the recurse line has already
  // arrived when the second read fails.
  testing::WriteFile(ini, "recurse=7\r\n" + std::string(100000, ';'));
  int reads = 0;
  // The hook is asked before each step; 0 lets it go on, another value is the errno it fails with.
  // Only read steps are counted, because && stops before the increment for the others.
  const platform::Files failing_second_read(
      [&](platform::FileStep step, const fs::path&) {
        return step == platform::FileStep::kRead && ++reads == 2 ? EIO : 0;
      });
  const ReadResult result = ui::ReadSettings(window_, ini, failing_second_read);
  EXPECT_EQ(result.error,
            platform::SystemError(platform::Operation::kOpen, ini, EIO));
  // Still the 5 of a fresh window and not 7: lines are applied only once the whole file has been
  // read.
  EXPECT_EQ(o_.recurse.text(), "5");
}

TEST_F(ReaderTest, EffectsOfAKeyApplyAlsoWhenTheStateDoesNotChange) {
  o_.enable_http_passw.SetChecked(true);
  // Sets up a ticked box with a disabled login field, so the line changes no tick and only its
  // effects can enable the field again.
  o_.http_login.SetEnabled(false);
  ui::ApplySettings(window_, "enable_http_passw=1\r\n");
  ExpectLive(o_.http_login);
}

// Each flag or choice line the reader applies is told, in the file's order,
// once its field is set and the field's rule has run; a line that sets no
// state is not.
TEST_F(ReaderTest, TellsEachFlagOrChoiceLineAfterItsRule) {
  struct Told {
    core::Field field;
    bool on;
    bool name_enabled;  // the command log's name, when told
    // Lets the two vectors be compared entry by entry, order included.
    bool operator==(const Told&) const = default;
  };
  std::vector<Told> told;
  // Eleven lines give six calls. recurse and http_login hold a number and a text,
  // save_window_pos=1 sets nothing, and log_dir and user_quote are told for just one of their two
  // lines each. The last save_command=1 is told again although the box is already ticked.
  ApplySettings(
      "save_command=1\r\nrecurse=7\r\ndownfile=0\r\nsave_window_pos=1\r\n"
      "save_window_pos=0\r\nlog_dir=wget\r\nlog_dir=downloaddir\r\n"
      "user_quote=x\r\nuser_quote=2\r\nhttp_login=a\r\nsave_command=1\r\n",
      o_, [&](core::Field field, bool on) {
        // Read inside the callback, so it shows whether the field's rule had already run at that
        // moment.
        told.push_back({field, on, o_.commandstring_file.enabled()});
      });
  using core::Field;
  EXPECT_EQ(told, (std::vector<Told>{{Field::save_command, true, true},
                                     {Field::downfile, false, true},
                                     {Field::save_window_pos, false, true},
                                     {Field::log_dir, true, true},
                                     {Field::user_quote, false, true},
                                     {Field::save_command, true, true}}));
}

}  // namespace
}  // namespace korvel::settings
