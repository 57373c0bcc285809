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

#include "child_process.h"
#include "platform/launcher.h"
#include "test_support.h"
#include "virtual_display.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class SignalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"}) {
      if (!platform::FindProgram(program)) {
        GTEST_SKIP() << program << " is not installed";
      }
    }
    display_.emplace();
    ASSERT_TRUE(display_->name()) << display_->problem();
    fs::create_directories(temp_ / "run");
    fs::permissions(temp_ / "run", fs::perms::owner_all);
  }

  void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    WriteFile(path, bytes);
  }

  // Starts the program with a home of its own and the URL argument, and
  // waits for its window.
  void Start(const std::string& url) {
    const std::string home = temp_.path().string();
    korvel_.emplace(
        std::vector<std::string>{
            "env", "-u", "QT_QPA_PLATFORM", "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_STATE_HOME=" + home + "/state",
            "XDG_DATA_HOME=" + home + "/data",
            "XDG_RUNTIME_DIR=" + home + "/run", "DISPLAY=" + *display_->name(),
            std::string(KORVEL_BINARY_DIR) + "/korvel", url},
        (temp_ / "korvel.log").string());
    WaitUntil([&] {
      return WindowShown() || korvel_->Wait(std::chrono::milliseconds(0));
    });
    ASSERT_TRUE(WindowShown()) << "the window did not appear\n" << Log();
  }

  // Sends the signal of the case; the program must end well.
  void SignalAndExpectTheEnd() {
    korvel_->Signal(GetParam());
    const auto ending = korvel_->Wait(std::chrono::seconds(60));
    ASSERT_TRUE(ending) << "still running after the signal\n" << Log();
    EXPECT_EQ(ending->exit_code, 0) << Log();
  }

  // The visible windows whose title matches, as xdotool numbers them.
  std::string Windows(const std::string& title) const {
    const ProcessResult found =
        RunProcess({"xdotool", "search", "--onlyvisible", "--name", title}, ".",
                   {"DISPLAY=" + *display_->name()});
    return found.exit_code == 0 ? found.output : "";
  }
  bool WindowShown() const { return !Windows("^Korvel v").empty(); }
  // The error box is captioned with the program's title alone.
  std::string ErrorBox() const { return Windows("^Korvel$"); }

  std::string Log() const {
    return fs::exists(temp_ / "korvel.log") ? ReadFile(temp_ / "korvel.log")
                                            : "";
  }

  TempDir temp_;
  const fs::path settings_ = temp_ / "config/korvel/korvel.ini";
  const fs::path urls_ = temp_ / "state/korvel/urlcache.vss";
  const fs::path folders_ = temp_ / "state/korvel/dircache.vss";
  std::optional<VirtualDisplay> display_;
  std::optional<ChildProcess> korvel_;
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
  Write(temp_ / "state", "a file where the folder should be");
  ASSERT_NO_FATAL_FAILURE(Start("http://arg/"));
  korvel_->Signal(GetParam());
  ASSERT_TRUE(WaitUntil([&] { return !ErrorBox().empty(); }))
      << "no error box\n"
      << Log();
  EXPECT_FALSE(korvel_->Wait(std::chrono::milliseconds(500)))
      << "ended without saving";

  // The fault goes, the user answers the box, the next signal saves.
  fs::remove(temp_ / "state");
  const std::string box = ErrorBox().substr(0, ErrorBox().find('\n'));
  RunProcess({"xdotool", "windowfocus", "--sync", box, "key", "Return"}, ".",
             {"DISPLAY=" + *display_->name()});
  ASSERT_TRUE(WaitUntil([&] { return ErrorBox().empty(); })) << Log();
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
