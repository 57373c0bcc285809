// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/launcher.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "test_support.h"
#include "ui/messages.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using testing::CurrentDirectory;
using ::testing::ElementsAre;
using testing::RecordingProgram;
using testing::TempDir;
using testing::WaitUntil;
using testing::WriteExecutable;
using testing::WriteFile;

// Exercises program lookup, terminal wrapping, companion lookup, the desktop-open request and real
// launches. The lookup tests are tables: a row fills a temporary folder or feeds a fake finder,
// and the returned value is compared whole. The launch tests run small shell scripts from a
// temporary folder that makes up the entire PATH. A launched program is not a child of the test,
// so the scripts report through files, and several tests poll for such a file with WaitUntil
// before reading results.
struct FindCase {
  std::string name;
  std::string program;
  std::string search_path;  // "@" stands for the temporary folder
  std::optional<std::string> expected;
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindProgramTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindProgramTest, FindsWhatTheShellWould) {
  TempDir dir;
  for (const char* folder : {"a", "b", "c"}) fs::create_directory(dir / folder);
  WriteFile(dir / "a" / "tool", "not executable");
  WriteExecutable(dir / "b" / "tool", "#!/bin/sh\n");
  // The name "tool" now exists in three states: a plain file in a, a program in b and a folder in
  // c. Folders normally carry execute bits too, so a lookup that tested only those bits would stop
  // at c/tool.
  fs::create_directory(dir / "c" / "tool");
  WriteExecutable(dir / "here", "#!/bin/sh\n");
  // The row with an empty search entry expects "./here", which is relative, so the lookup has to
  // run with the temporary folder as the current one.
  const CurrentDirectory in(dir.path());
  const auto with_dir = [&](std::string text) {
    // Each search starts again at the front of the text, so the loop ends only if the folder's own
    // path holds no "@". With /tmp/x, "@/a:@/c" turns into "/tmp/x/a:/tmp/x/c" in two rounds.
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
      text.replace(at, 1, dir.path().string());
    }
    return text;
  };
  const auto found = FindProgramIn(with_dir(GetParam().program),
                                   with_dir(GetParam().search_path));
  if (GetParam().expected) {
    // Stops the test here when nothing was found, since the next line dereferences the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->string(), with_dir(*GetParam().expected));
  } else {
    EXPECT_FALSE(found) << *found;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindProgramTest,
    ::testing::Values(
        FindCase{"skips_non_executable_and_folders", "tool", "@/a:@/c:@/b",
                 "@/b/tool"},
        FindCase{"not_on_the_path", "tool", "@/a:@/c", std::nullopt},
        FindCase{"empty_entry_is_the_current_folder", "here", "@/a::@/b",
                 "./here"},
        FindCase{"slash_takes_the_name_as_it_is", "@/b/tool", "", "@/b/tool"},
        FindCase{"slash_to_non_executable", "@/a/tool", "@/b", std::nullopt},
        FindCase{"empty_name", "", "@/b", std::nullopt}),
    [](const auto& row) { return row.param.name; });

// A terminal program named `target`, reached through a chain of links like
// Debian's alternatives.
fs::path TerminalChain(const TempDir& dir, const std::string& target) {
  fs::create_directories(dir / "alternatives");
  fs::create_directories(dir / "bin");
  WriteExecutable(dir / "bin" / target, "#!/bin/sh\n");
  // For xterm the chain is bin/x-terminal-emulator, then alternatives/x-terminal-emulator, then
  // bin/xterm. The caller gets the first link, whose name says nothing about the terminal, so code
  // that treats xterm specially must follow the links to the end.
  fs::create_symlink(dir / "bin" / target,
                     dir / "alternatives" / "x-terminal-emulator");
  fs::create_symlink(dir / "alternatives" / "x-terminal-emulator",
                     dir / "bin" / "x-terminal-emulator");
  return dir / "bin" / "x-terminal-emulator";
}

struct TerminalCase {
  std::string name;
  std::optional<std::string> terminal;  // the name at the end of the chain
  ShowMode show;
  std::vector<std::string> expected;  // empty: no terminal request
};

void PrintTo(const TerminalCase& c, std::ostream* out) { *out << c.name; }

class InTerminalWindowTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(InTerminalWindowTest, PutsTheCommandBehindMinusE) {
  TempDir dir;
  std::optional<fs::path> terminal;
  if (GetParam().terminal) terminal = TerminalChain(dir, *GetParam().terminal);
  // Answers to a single name, so a request for any other terminal finds nothing. It refers to the
  // local variables above and must not outlive this test.
  const ProgramFinder find = [&](std::string_view name) {
    return name == "x-terminal-emulator" ? terminal : std::nullopt;
  };
  // "-U a b" is one argument with spaces inside. It has to arrive behind -e as one element,
  // neither split nor quoted.
  const LaunchRequest command{
      "wget", {"-U a b", "http://h/"}, "/work", GetParam().show};
  const auto request = InTerminalWindow(command, find);
  // An empty list can mark "no request" because a real one holds at least -e and the program.
  if (GetParam().expected.empty()) {
    EXPECT_FALSE(request);
    return;
  }
  ASSERT_TRUE(request);
  // The program to run is the link as the finder gave it, not the file it leads to; the folder and
  // the show mode pass through unchanged.
  EXPECT_EQ(*request, (LaunchRequest{terminal->string(), GetParam().expected,
                                     "/work", GetParam().show}));
}

// Minimized adds -iconic in front of -e, but only where the chain ends in xterm or lxterm. The row
// ending in gnome-terminal.wrapper is minimized as well and gets no extra option.
INSTANTIATE_TEST_SUITE_P(
    Cases, InTerminalWindowTest,
    ::testing::Values(
        TerminalCase{"xterm_minimized",
                     "xterm",
                     ShowMode::kMinimized,
                     {"-iconic", "-e", "wget", "-U a b", "http://h/"}},
        TerminalCase{"lxterm_minimized",
                     "lxterm",
                     ShowMode::kMinimized,
                     {"-iconic", "-e", "wget", "-U a b", "http://h/"}},
        TerminalCase{"xterm_normal",
                     "xterm",
                     ShowMode::kNormal,
                     {"-e", "wget", "-U a b", "http://h/"}},
        TerminalCase{"other_terminal_minimized",
                     "gnome-terminal.wrapper",
                     ShowMode::kMinimized,
                     {"-e", "wget", "-U a b", "http://h/"}},
        TerminalCase{"no_terminal", std::nullopt, ShowMode::kNormal, {}}),
    [](const auto& row) { return row.param.name; });

struct CompanionCase {
  std::string name;
  std::vector<std::string> programs;  // executable, below the root
  std::vector<std::string> others;    // present but not executable
  std::optional<std::string> expected;
};

void PrintTo(const CompanionCase& c, std::ostream* out) { *out << c.name; }

class FindCompanionProgramTest
    : public ::testing::TestWithParam<CompanionCase> {};

TEST_P(FindCompanionProgramTest, LooksBesideTheExecutableThenInLibexec) {
  TempDir root;
  for (const auto& folder : {"bin", "libexec/korvel"}) {
    fs::create_directories(root / folder);
  }
  for (const std::string& program : GetParam().programs) {
    WriteExecutable(root / program, "#!/bin/sh\n");
  }
  for (const std::string& other : GetParam().others) {
    WriteFile(root / other, "");
  }
  // The last argument is relative to the folder before it, giving bin/../libexec/korvel. Paths
  // compare by their text, so the expected libexec/korvel/korvel-wget matches only once the ".."
  // has been folded away.
  const auto found =
      FindCompanionProgramIn("korvel-wget", root / "bin", "../libexec/korvel");
  if (GetParam().expected) {
    EXPECT_EQ(found, root / *GetParam().expected);
  } else {
    // The streamed part is evaluated only when the check fails, which is when there is a value to
    // dereference.
    EXPECT_FALSE(found) << *found;
  }
}

// The first row has a program in both places and expects the one in bin. In the third, the file in
// bin cannot be executed, so the search moves on to libexec.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindCompanionProgramTest,
    ::testing::Values(
        CompanionCase{"beside_the_executable",
                      {"bin/korvel-wget", "libexec/korvel/korvel-wget"},
                      {},
                      "bin/korvel-wget"},
        CompanionCase{"installed_in_libexec",
                      {"libexec/korvel/korvel-wget"},
                      {},
                      "libexec/korvel/korvel-wget"},
        CompanionCase{"not_executable_beside",
                      {"libexec/korvel/korvel-wget"},
                      {"bin/korvel-wget"},
                      "libexec/korvel/korvel-wget"},
        CompanionCase{
            "nowhere", {}, {"libexec/korvel/korvel-wget"}, std::nullopt}),
    [](const auto& row) { return row.param.name; });

// Joined to an empty folder, "sh" would become a name relative to the current folder, so an
// unknown executable folder must end the search.
TEST(FindCompanionProgramTest, NoExecutableFolderFindsNothing) {
  EXPECT_FALSE(FindCompanionProgramIn("sh", "", "."));
}

TEST(OpenWithDesktopTest, AsksXdgOpen) {
  // The path stays one argument despite its space, and its dash cannot be taken for an option
  // because the path begins with a slash.
  EXPECT_EQ(OpenWithDesktop("/tmp/-a b/wget.log"),
            (LaunchRequest{
                "xdg-open", {"/tmp/-a b/wget.log"}, "", ShowMode::kNormal}));
}

// Members are initialised in the order they are declared: the temporary folder, then bin inside
// it, then PATH, then the launcher. Moving path_ or made_ above dir_ would use the folder before
// it exists.
class PosixLauncherTest : public ::testing::Test {
 protected:
  // PATH holds this one folder, so the scripts must call other tools by full path, as in
  // /bin/sleep, and a lookup of wget fails even where it is installed.
  PosixLauncherTest() : path_("PATH", (dir_ / "bin").string()) {}

  TempDir dir_;
  const bool made_ = fs::create_directory(dir_ / "bin");
  testing::ScopedEnvironment path_;
  PosixLauncher launcher_;
};

TEST_F(PosixLauncherTest, PassesEveryArgumentExactlyInTheFolder) {
  const RecordingProgram program(dir_ / "bin" / "tool");
  fs::create_directory(dir_ / "work dir");
  // A shell on the way would alter most of these: it would split at spaces, expand $HOME and *,
  // and consume quotes and backslashes. The empty string shows that an argument without characters
  // keeps its place.
  const std::vector<std::string> arguments = {
      "-U", "a b", "\"q\" \\", "", "line\nbreak", "$HOME", "*"};
  ASSERT_FALSE(launcher_.Launch(
      {"tool", arguments, (dir_ / "work dir").string(), ShowMode::kNormal}));
  EXPECT_EQ(program.Arguments(), arguments);
  EXPECT_EQ(program.Folder(), dir_ / "work dir");
}

TEST_F(PosixLauncherTest, ReturnsAtOnceAndLeavesNoChild) {
  const fs::path go = dir_ / "go";
  const fs::path done = dir_ / "done";
  WriteExecutable(dir_ / "bin" / "waiter",
                  "#!/bin/sh\nuntil [ -e '" + go.string() +
                      "' ]; do /bin/sleep 0.05; done\n: > '" + done.string() +
                      "'\n");
  // The script runs until "go" exists, and that file is written only further down. A launcher that
  // waited for the program to end would never return from this call.
  ASSERT_FALSE(launcher_.Launch({"waiter", {}, "", ShowMode::kNormal}));
  // Nothing of ours waits to be reaped: the program is not our child.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD means that the process has no children at all. A child still running would have made
  // waitpid return 0 instead.
  EXPECT_EQ(errno, ECHILD);
  WriteFile(go, "");
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(done); }));
}

TEST_F(PosixLauncherTest, KeepsItsOwnDescriptorsToItself) {
  // dup2 leaves the close-on-exec flag off on the new descriptor, so 57 would survive a plain fork
  // and exec unless the launcher keeps it back.
  const int leaked = dup2(open("/dev/null", O_RDONLY), 57);
  ASSERT_EQ(leaked, 57);
  const fs::path record = dir_ / "fds";
  // Lists the script's open descriptors one per line, then adds "stdin-empty" if reading standard
  // input hits its end at once. The record file is created last, so once it exists the .part file
  // is complete.
  WriteExecutable(dir_ / "bin" / "fds",
                  "#!/bin/sh\nfor f in /proc/$$/fd/*; do printf '%s\\n' "
                  "\"${f##*/}\"; done > '" +
                      record.string() +
                      ".part'\n"
                      "read line < /dev/stdin || printf 'stdin-empty\\n' >> '" +
                      record.string() +
                      ".part'\n"
                      ": > '" +
                      record.string() + "'\n");
  ASSERT_FALSE(launcher_.Launch({"fds", {}, "", ShowMode::kNormal}));
  close(leaked);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }));
  const std::string fds = testing::ReadFile(record.string() + ".part");
  // The newline in front of 57 can be relied on: the list is sorted as text, and descriptor 1,
  // which the redirection opens, comes earlier.
  EXPECT_EQ(fds.find("\n57\n"), std::string::npos) << fds;
  EXPECT_NE(fds.find("stdin-empty"), std::string::npos) << fds;
}

TEST_F(PosixLauncherTest, PassesTheEnvironmentOn) {
  const fs::path record = dir_ / "environ";
  // /proc/$$/environ holds the variables the script was started with, separated by NUL bytes.
  // Renaming the finished copy means the test cannot see a half-written record.
  WriteExecutable(dir_ / "bin" / "env",
                  "#!/bin/sh\n/bin/cat /proc/$$/environ > '" + record.string() +
                      ".part'\n/bin/mv '" + record.string() + ".part' '" +
                      record.string() + "'\n");
  const testing::ScopedEnvironment kept("KORVEL_TEST_KEPT", "kept a=b");
  ASSERT_FALSE(launcher_.Launch({"env", {}, "", ShowMode::kNormal}));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }));
  EXPECT_THAT(testing::SplitAtNul(testing::ReadFile(record)),
              ::testing::Contains("KORVEL_TEST_KEPT=kept a=b"));
}

struct LaunchFailure {
  std::string name;
  std::string program;
  std::string folder;
  // The errno value expected in the error.
  int code;
};

void PrintTo(const LaunchFailure& c, std::ostream* out) { *out << c.name; }

// PosixLauncherTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class PosixLauncherFailureTest
    : public PosixLauncherTest,
      public ::testing::WithParamInterface<LaunchFailure> {};

TEST_P(PosixLauncherFailureTest, ReportsWhyTheProgramDidNotRun) {
  // The literal is split because a \x escape takes in every hex digit that follows, and the E of
  // ELF is one. The file is executable but no valid program, and execvp would hand such a file to
  // the shell; the row expects ENOEXEC to be reported instead.
  WriteExecutable(dir_ / "bin" / "garbage",
                  "\x7f"
                  "ELF not really");
  // This program exists and can run, so the ENOENT in the third row can only come from the missing
  // folder.
  WriteExecutable(dir_ / "bin" / "fine", "#!/bin/sh\n");
  const auto error = launcher_.Launch(
      {GetParam().program, {}, GetParam().folder, ShowMode::kNormal});
  ASSERT_TRUE(error);
  // The error names the program even when the folder is at fault.
  EXPECT_EQ(*error,
            SystemError(Operation::kRun, GetParam().program, GetParam().code));
  EXPECT_EQ(ui::ErrorText(*error), "Cannot run " + GetParam().program + " (" +
                                       std::strerror(GetParam().code) + ")");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosixLauncherFailureTest,
    ::testing::Values(LaunchFailure{"not_on_the_path", "wget", "", ENOENT},
                      LaunchFailure{"not_a_program", "garbage", "", ENOEXEC},
                      LaunchFailure{"no_such_folder", "fine",
                                    "/nonexistent/folder", ENOENT}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::platform
