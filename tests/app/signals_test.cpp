// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X display, ended by the signals that a session
// manager, a closed terminal or Ctrl+C send: it saves the histories and the
// settings as on any close, then ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "real_program.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class SignalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (const auto why = program_.Unavailable()) GTEST_SKIP() << *why;
  }

  void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
  }

  // Starts the program with the URL argument and waits for its window.
  void Start(const std::string& url) {
    ASSERT_TRUE(program_.Start(url)) << "the window did not appear\n"
                                     << program_.Log();
  }

  // Sends the signal of the case; the program must end well.
  void SignalAndExpectTheEnd() {
    program_.process().Signal(GetParam());
    const auto ending = program_.process().Wait(std::chrono::seconds(60));
    ASSERT_TRUE(ending) << "still running after the signal\n" << program_.Log();
    EXPECT_EQ(ending->exit_code, 0) << program_.Log();
  }

  RealProgram program_;
  const fs::path& settings_ = program_.settings;
  const fs::path& urls_ = program_.urls;
  const fs::path& folders_ = program_.folders;
};

TEST_P(SignalTest, SavesHistoriesAndSettingsAndEnds) {
  Write(settings_, "; hand-made\r\nrecurse=7\r\n");
  Write(urls_, "http://old/\nhttp://older/\n");
  Write(folders_, "/srv/old\n");
  ASSERT_NO_FATAL_FAILURE(Start("http://arg/"));
  ASSERT_NO_FATAL_FAILURE(SignalAndExpectTheEnd());

  // Written back whole, each line now ending in CR LF; the URL argument
  // joins the history only when Start is pressed.
  EXPECT_EQ(ReadFile(urls_), "http://old/\r\nhttp://older/\r\n");
  EXPECT_EQ(ReadFile(folders_), "/srv/old\r\n");
  const std::string settings = ReadFile(settings_);
  EXPECT_THAT(settings,
              StartsWith("; Configuration File for Korvel v.1.0b\r\n"));
  EXPECT_THAT(settings, HasSubstr("\r\nrecurse=7\r\n"));
  EXPECT_THAT(settings, Not(HasSubstr("hand-made")));
}

TEST_P(SignalTest, WhenSavingFailsTheWindowStaysAndASecondSignalSaves) {
  const fs::path state = program_.home() / "state";
  Write(state, "a file where the folder should be");
  ASSERT_NO_FATAL_FAILURE(Start("http://arg/"));
  program_.process().Signal(GetParam());
  ASSERT_TRUE(WaitUntil([&] { return !program_.ErrorBox().empty(); }))
      << "no error box\n"
      << program_.Log();
  EXPECT_FALSE(program_.process().Wait(std::chrono::milliseconds(500)))
      << "ended without saving";

  // The fault goes, the user answers the box, the next signal saves.
  fs::remove(state);
  program_.AnswerErrorBox();
  ASSERT_TRUE(WaitUntil([&] { return program_.ErrorBox().empty(); }))
      << program_.Log();
  ASSERT_NO_FATAL_FAILURE(SignalAndExpectTheEnd());
  EXPECT_EQ(ReadFile(urls_), "");
  EXPECT_EQ(ReadFile(folders_), "");
  EXPECT_THAT(ReadFile(settings_),
              StartsWith("; Configuration File for Korvel v.1.0b\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& row) {
                           return std::string(sigabbrev_np(row.param));
                         });

}  // namespace
}  // namespace korvel::testing
