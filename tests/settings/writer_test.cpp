// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "settings/reader.h"
#include "test_support.h"
#include "test_window.h"
#include "ui/messages.h"
#include "writer_rig.h"

namespace korvel::settings {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Options set as a user might leave them, and the file they make.
struct WriteCase {
  // Also the last part of the test's name, through the lambda at the end of
  // INSTANTIATE_TEST_SUITE_P. GoogleTest takes letters, digits and underscores there, and two rows
  // may not share a name.
  std::string name;
  // Runs on the options of a fresh window, just before the window is written.
  std::function<void(core::OptionSet&)> change;
  std::string fixture;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the row's name
// and not a dump of its bytes.
void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }

// WriterTest supplies the folder, the sealer and Write(); the second base adds GetParam() without
// making WriterTest itself parameterised.
class WriterFileTest : public WriterTest,
                       public ::testing::WithParamInterface<WriteCase> {};

// Writes over a file that already has other content, then compares the whole text with the
// fixture, so a line left over from the old file would show as a difference.
TEST_P(WriterFileTest, WritesTheFixedLayout) {
  TestWindow window;
  GetParam().change(window.options());
  // Whatever stood in the file before is replaced.
  WriteFile(ini_, ReadFile(Fixture("hand_edited.ini")));
  // Both sides are masked, because sealing the same password twice gives different text and a
  // plain comparison would fail on those lines.
  EXPECT_EQ(MaskSealed(Write(window)),
            MaskSealed(testing::ReadSystemText(Fixture(GetParam().fixture))));
}

// Returns void because ASSERT_FALSE below needs it: the macro leaves the function with a plain
// return.
void ChangeEverything(core::OptionSet& o) {
  o.save_window_pos.SetChecked(false);
  o.save_options.SetChecked(false);
  o.save_log.SetChecked(true);
  o.run_wget_minimize.SetChecked(false);
  o.log_dir.wget.SetChecked(true);
  o.save_links.SetChecked(false);
  // Letters in a field meant for a number. SetText puts them there as typing would.
  o.num_of_saved_links.SetText("abc");
  o.downfile.SetChecked(false);
  o.continue_exist.SetChecked(true);
  o.include_subdirs.SetChecked(false);
  o.def_proxy.SetChecked(false);
  o.recurse.SetText("");
  o.enable_http_passw.SetChecked(true);
  o.enable_proxy_passw.SetChecked(true);
  o.passive_connect.SetChecked(true);
  o.no_local_links.SetChecked(true);
  // Spaces at both ends, and the `=` and `;` that have a meaning of their own in ini files, all
  // inside one value.
  o.http_login.SetText(" a=b; c ");
  o.proxy_login.SetText("");
  o.http_passw.SetText("");
  o.proxy_passw.SetText("");
  o.user_connects_number.SetChecked(true);
  o.user_wait_time.SetChecked(true);
  o.user_quote.SetChecked(true);
  // Typed and not yet left: written as typed.
  o.connects_number.SetText("5000");
  o.wait_time.SetText("-");
  o.quote.SetText("-3");
  // Checked while unavailable: still written as on.
  o.only_types.SetChecked(true);
  // Guards the case itself: were the box enabled here, the line above would no longer show how a
  // checked but unavailable box is written.
  ASSERT_FALSE(o.only_types.enabled());
  o.string_only_types.SetText("");
  o.string_no_types.SetText("Кириллица;=");
  o.no_local_subdirs.SetChecked(false);
  o.no_sitename_dirs.SetChecked(true);
  o.always_create_dirs.SetChecked(true);
  o.absolute_links_convert.SetChecked(true);
  o.ignore_context_lenght.SetChecked(true);
  o.view_url_from_file.SetChecked(true);
  o.user_agent.SetChecked(true);
  o.show_hint.SetChecked(false);
  o.save_command.SetChecked(true);
  o.name_user_agent.SetText("Mozilla/5.0 (X11; Linux)");
  o.file_with_links.SetText("/tmp/links list.txt");
  o.commandstring_file.SetText("");
}

// Design passes an empty change, so its fixture is the file of an untouched window. Changed covers
// the odd values. The names end in /Design and /Changed.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WriterFileTest,
    ::testing::Values(
        WriteCase{"Design", [](core::OptionSet&) {}, "written_design.ini"},
        WriteCase{"Changed", ChangeEverything, "written_changed.ini"}),
    [](const auto& row) { return row.param.name; });

// Turning save_options off must not stop the position from being written. The expected text also
// shows the argument order: MoveTo(-5, -1200) gives top=-5 and left=-1200, so top comes first and
// negative values keep their sign.
TEST_F(WriterTest, WritesThePositionWhateverSaveOptionsSays) {
  TestWindow window;
  window.options().save_options.SetChecked(false);
  window.form().MoveTo(-5, -1200);
  const std::string written = Write(window);
  // One string spans both sections, so their order, the blank line between them and the CRLF line
  // ends are checked together.
  EXPECT_NE(written.find("\r\n[window]\r\nsave_window_pos=1\r\ntop=-5\r\n"
                         "left=-1200\r\n\r\n[options]\r\nsave_options=0\r\n"),
            std::string::npos);
}

// A round trip: one window writes its design state, a second one reads it, and their control
// states are compared. One entry may differ, CheckBox9, the box of always_create_dirs, which ends
// up disabled after reading.
TEST_F(WriterTest, DesignStateReadsBackWithOnlyCheckBox9Unavailable) {
  TestWindow written;
  Write(written);
  TestWindow read;
  const ReadResult result = ui::ReadSettings(read, ini_);
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(result.url_history_limit, 25);
  const auto differences =
      Differences(StateOf(written.form()), StateOf(read.form()));
  // ASSERT and not EXPECT, because begin() is dereferenced next and must not be reached with an
  // empty result.
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences.begin()->first, "CheckBox9");
  EXPECT_FALSE(read.options().always_create_dirs.enabled());
}

// The limit belongs to reading, not writing: 500 goes into the file as 500, and the second window
// shows 100.
TEST_F(WriterTest, ATypedNumberIsWrittenAsTypedAndClampedOnReading) {
  TestWindow written;
  written.options().recurse.SetText("500");
  // The line ends on both sides pin the whole line, so recurse=5000 would not match.
  EXPECT_NE(Write(written).find("\r\nrecurse=500\r\n"), std::string::npos);
  TestWindow read;
  ui::ReadSettings(read, ini_);
  EXPECT_EQ(read.options().recurse.text(), "100");
}

// The passwords hold Cyrillic letters, a space, `=` and `;`, so the round trip would also show a
// value cut or trimmed on its way.
TEST_F(WriterTest, PasswordsAreSealedAndReadBack) {
  const std::string http = "Секрет=1; http";
  const std::string proxy = "proxy secret";
  TestWindow written;
  written.options().http_passw.SetText(http);
  written.options().proxy_passw.SetText(proxy);
  const std::string bytes = Write(written);
  EXPECT_EQ(bytes.find(http), std::string::npos);
  // The first word is looked for by itself as well, since a value cut at its `=` would slip past
  // the search for the whole password.
  EXPECT_EQ(bytes.find("Секрет"), std::string::npos);
  EXPECT_EQ(bytes.find(proxy), std::string::npos);
  EXPECT_NE(bytes.find("\r\nhttp_passw=" + std::string(kSystemSealMark)),
            std::string::npos);

  TestWindow read;
  // No value means that no password failed to unseal, so the texts compared next come from the
  // file.
  EXPECT_EQ(ReadAndUnseal(read, sealer_), std::nullopt);
  EXPECT_EQ(read.options().http_passw.text(), http);
  EXPECT_EQ(read.options().proxy_passw.text(), proxy);
}

// The file has no http_passw line, so the message must name the proxy password and no other.
TEST_F(WriterTest, ADamagedPasswordIsNamedAlone) {
  WriteFile(ini_, "proxy_passw=sealed:v1:broken\r\n");
  TestWindow read;
  const auto failure = ReadAndUnseal(read, sealer_);
  // The failure is dereferenced next, so the test has to stop here when there is none.
  ASSERT_NE(failure, std::nullopt);
  EXPECT_EQ(ui::UnsealFailureText(*failure),
            "Не удалось расшифровать сохранённый пароль.\n"
            "Пароль для прокси: Пароль зашифрован ключом другой учётной "
            "записи или повреждён.\n"
            "Введите его заново на странице \"HTTP, FTP\".");
}

// With two lines for one key the later one counts. Had the broken sealed value stayed pending,
// ReadAndUnseal would report a failure here.
TEST_F(WriterTest, ALaterPlainPasswordLineWithdrawsTheSealedOne) {
  WriteFile(ini_, "http_passw=sealed:v1:broken\r\nhttp_passw=plain\r\n");
  TestWindow read;
  EXPECT_EQ(ReadAndUnseal(read, sealer_), std::nullopt);
  EXPECT_EQ(read.options().http_passw.text(), "plain");
}

// A write that fails at some step, and the errno it fails with.
struct FailureCase {
  std::string name;
  // The errno the returned status must carry; the write function below injects the same one.
  int error_number;
  std::function<platform::Status(const core::OptionSet&, const fs::path&,
                                 const platform::Sealer&)>
      write;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

// Runs a real WriteSettings whose file steps consult a hook. The hook answers error_number for the
// chosen step and 0, meaning no error, for the others, so the steps before the failing one do take
// place.
platform::Status InjectedFailure(platform::FileStep failing, int error_number,
                                 const core::OptionSet& options,
                                 const fs::path& ini,
                                 const platform::Sealer& sealer) {
  const platform::Files files([=](platform::FileStep step, const fs::path&) {
    return step == failing ? error_number : 0;
  });
  return WriteSettings(options, ini, sealer, files);
}

class WriterFailureTest : public WriterTest,
                          public ::testing::WithParamInterface<FailureCase> {};

// A good write comes first, then changed options and a write that fails. The file must still hold
// the first write's bytes.
TEST_P(WriterFailureTest, KeepsThePreviousFileByteForByte) {
  TestWindow window;
  Write(window);
  const std::string before = ReadFile(ini_);
  // With these two changes a write that got through would leave other bytes, so an unchanged file
  // proves something.
  window.options().recurse.SetValue(9);
  window.options().http_passw.SetText("new secret");

  const platform::Status failed =
      GetParam().write(window.options(), ini_, sealer_);
  // Whichever step fails, the status names the settings file and the create operation, not the
  // inner step or a temporary path.
  EXPECT_EQ(failed, platform::SystemError(platform::Operation::kCreate, ini_,
                                          GetParam().error_number));
  EXPECT_EQ(ReadFile(ini_), before);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()),
                          fs::directory_iterator()),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WriterFailureTest,
    ::testing::Values(
        FailureCase{"DiskFullOnWrite", ENOSPC,
                    [](const core::OptionSet& options, const fs::path& ini,
                       const platform::Sealer& sealer) {
                      return InjectedFailure(platform::FileStep::kWrite, ENOSPC,
                                             options, ini, sealer);
                    }},
        FailureCase{"RenameRefused", EIO,
                    [](const core::OptionSet& options, const fs::path& ini,
                       const platform::Sealer& sealer) {
                      // Here the content has already been written when the rename fails, so there
                      // is a temporary file to clear away.
                      return InjectedFailure(platform::FileStep::kRename, EIO,
                                             options, ini, sealer);
                    }}),
    [](const auto& row) { return row.param.name; });

// Two folder levels, config and korvel, are missing under the test's folder, and no hook is
// passed, so this goes through the default file steps.
TEST_F(WriterTest, MakesTheMissingFoldersOnTheFirstWrite) {
  const fs::path ini = folder_ / "config" / "korvel" / "korvel.ini";
  TestWindow window;
  EXPECT_EQ(WriteSettings(window.options(), ini, sealer_), std::nullopt);
  EXPECT_TRUE(fs::is_regular_file(ini));
}

}  // namespace
}  // namespace korvel::settings
