// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_program.h"

#include "platform/posix/launcher.h"

namespace korvel::testing {

namespace fs = std::filesystem;

// Runs the built program on a virtual display and works its windows from outside with xdotool.
// Unavailable has to be called first and return no value, since it starts the display whose name
// Launch, Windows and AnswerErrorBox read, and makes the runtime directory. Launch starts the
// process with its output in a log file, and Start adds the wait for the window.
std::optional<std::string> RealProgram::Unavailable() {
  for (const char* program : {"Xvfb", "xdotool"}) {
    if (!platform::FindProgram(program)) {
      return std::string(program) + " is not installed";
    }
  }
  display_.emplace();
  if (!display_->name()) return display_->problem();
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  return std::nullopt;
}

void RealProgram::Launch(const std::string& url,
                         const std::vector<std::string>& environment,
                         const std::vector<std::string>& options) {
  const std::string home = temp_.path().string();
  // Dropping QT_QPA_PLATFORM keeps the tester's own setting out of the run. The caller's variables
  // follow these, so they win over a duplicate name and can set that one again.
  std::vector<std::string> argv = {"env",
                                   "-u",
                                   "QT_QPA_PLATFORM",
                                   "HOME=" + home,
                                   "XDG_CONFIG_HOME=" + home + "/config",
                                   "XDG_STATE_HOME=" + home + "/state",
                                   "XDG_DATA_HOME=" + home + "/data",
                                   "XDG_RUNTIME_DIR=" + runtime.string(),
                                   "DISPLAY=" + *display_->name()};
  argv.insert(argv.end(), environment.begin(), environment.end());
  argv.push_back(std::string(KORVEL_BINARY_DIR) + "/korvel");
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(url);
  korvel_.emplace(argv, (temp_ / "korvel.log").string());
}

bool RealProgram::Start(const std::string& url,
                        const std::vector<std::string>& environment,
                        const std::vector<std::string>& options) {
  Launch(url, environment, options);
  // Ends as well when the process has exited, so a program that fails at the start does not hold
  // the test for the full wait.
  WaitUntil([&] {
    return WindowShown() || korvel_->Wait(std::chrono::milliseconds(0));
  });
  return WindowShown();
}

std::string RealProgram::Windows(const std::string& title) const {
  const ProcessResult found =
      RunProcess({"xdotool", "search", "--onlyvisible", "--name", title}, ".",
                 {"DISPLAY=" + *display_->name()});
  // xdotool exits with an error when nothing matches, which counts here as no windows.
  return found.exit_code == 0 ? found.output : "";
}

void RealProgram::AnswerErrorBox() const {
  // One window number stands on each line, and the first is taken: "123\n456" gives "123".
  const std::string box = ErrorBox().substr(0, ErrorBox().find('\n'));
  // Return goes to the focused window, so --sync waits for the focus to arrive before the key is
  // sent.
  RunProcess({"xdotool", "windowfocus", "--sync", box, "key", "Return"}, ".",
             {"DISPLAY=" + *display_->name()});
}

std::string RealProgram::Log() const {
  // Before a launch there is no log file, which reads as empty output.
  return fs::exists(temp_ / "korvel.log") ? ReadFile(temp_ / "korvel.log") : "";
}

}  // namespace korvel::testing
