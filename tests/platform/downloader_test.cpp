// SPDX-License-Identifier: GPL-3.0-or-later
// Which downloader `wget` is: told by its --version, asked of a program
// that answers as each downloader does and of the two real programs, once
// for a program and again when the program found changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doubles.h"
#include "platform/downloader.h"
#include "platform/posix/launcher.h"
#include "platform/posix/wget_starter.h"
#include "test_support.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedEnvironment;
using testing::TempDir;
using testing::WriteExecutable;

// The first lines of the two programs' --version, as Debian's print them.
constexpr char kWgetBanner[] =
    "GNU Wget 1.21.3 built on linux-gnu.\n\n-cares +digest -gpgme +https\n";
constexpr char kWget2Banner[] =
    "GNU Wget2 1.99.1 - multithreaded metalink/file/website downloader\n\n"
    "+digest +https +ssl/gnutls +ipv6\n";

struct VersionCase {
  std::string name;
  std::string text;
  Downloader downloader;
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class DownloaderOfVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DownloaderOfVersionTest, TellsWget2FromWget) {
  EXPECT_EQ(DownloaderOfVersion(GetParam().text), GetParam().downloader);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloaderOfVersionTest,
    ::testing::Values(
        VersionCase{"wget", kWgetBanner, Downloader::kWget},
        VersionCase{"wget2", kWget2Banner, Downloader::kWget2},
        // What says nothing, or something else, is composed for as ever.
        VersionCase{"nothing", "", Downloader::kWget},
        VersionCase{"another_program", "BusyBox v1.36.1 multi-call binary.\n",
                    Downloader::kWget},
        VersionCase{"wget2_further_down", "Wrapper 1\nGNU Wget2 1.99.1\n",
                    Downloader::kWget}),
    [](const auto& row) { return row.param.name; });

class DetectionTest : public ::testing::Test {
 protected:
  // A `wget` (or another name) that answers --version with the banner and
  // notes each time it is asked.
  void AnswerAs(const std::string& banner, const fs::path& folder,
                const char* name = "wget") {
    WriteExecutable(folder / name, "#!/bin/sh\necho \"$@\" >> '" +
                                       asked_.string() + "'\nprintf '%s' '" +
                                       banner + "'\n");
  }

  int TimesAsked() const {
    if (!fs::exists(asked_)) return 0;
    const std::string asked = ReadFile(asked_);
    int lines = 0;
    for (const char c : asked) lines += c == '\n';
    EXPECT_EQ(asked.find_first_not_of("-version\n"), std::string::npos)
        << "asked only for its version: " << asked;
    return lines;
  }

  TempDir tools_;
  TempDir other_tools_;
  const fs::path asked_ = tools_ / "asked";
  ScopedEnvironment path_{"PATH", tools_.path().string()};
  testing::RecordingLauncher launcher_;
  PosixWgetStarter starter_{launcher_};
};

TEST_F(DetectionTest, AsksOnceAndAgainOnlyWhenTheProgramChanges) {
  AnswerAs(kWgetBanner, tools_.path());
  EXPECT_EQ(starter_.Downloader(),
            (DownloaderFound{Downloader::kWget, "wget", tools_ / "wget"}));
  EXPECT_EQ(starter_.Downloader().kind, Downloader::kWget);
  EXPECT_EQ(TimesAsked(), 1);

  // Replaced by Wget2 under the same name, as a package upgrade does.
  fs::remove(tools_ / "wget");
  AnswerAs(kWget2Banner, tools_.path());
  EXPECT_EQ(starter_.Downloader(),
            (DownloaderFound{Downloader::kWget2, "wget", tools_ / "wget"}));
  EXPECT_EQ(starter_.Downloader().kind, Downloader::kWget2);
  EXPECT_EQ(TimesAsked(), 2);

  // Another program found first on the search path.
  AnswerAs(kWgetBanner, other_tools_.path());
  const ScopedEnvironment other_first(
      "PATH", other_tools_.path().string() + ":" + tools_.path().string());
  EXPECT_EQ(starter_.Downloader(), (DownloaderFound{Downloader::kWget, "wget",
                                                    other_tools_ / "wget"}));
  EXPECT_EQ(TimesAsked(), 3);
}

// No `wget` but a `wget2`: it is asked, named and started in wget's place,
// until a `wget` comes.
TEST_F(DetectionTest, WithoutWgetAWget2IsStarted) {
  AnswerAs(kWget2Banner, tools_.path(), "wget2");
  const DownloaderFound wget2 = starter_.Downloader();
  EXPECT_EQ(wget2,
            (DownloaderFound{Downloader::kWget2, "wget2", tools_ / "wget2"}));
  const WgetArguments arguments = {{.text = "--no-proxy", .password = {}},
                                   {.text = "http://h/", .password = {}}};
  EXPECT_EQ(starter_.Refusal(wget2, arguments), std::nullopt);
  ASSERT_FALSE(starter_.Start(wget2, arguments, ShowMode::kNormal));
  ASSERT_EQ(launcher_.requests.size(), 1u);
  EXPECT_EQ(launcher_.requests[0].program, (tools_ / "wget2").string());
  EXPECT_EQ(launcher_.requests[0].arguments,
            (std::vector<std::string>{"--no-proxy", "http://h/"}));

  AnswerAs(kWgetBanner, tools_.path());
  EXPECT_EQ(starter_.Downloader(),
            (DownloaderFound{Downloader::kWget, "wget", tools_ / "wget"}));
  EXPECT_EQ(TimesAsked(), 2);
}

TEST_F(DetectionTest, NoWgetIsWget1AndAsksNothing) {
  EXPECT_EQ(starter_.Downloader(), DownloaderFound{});
  EXPECT_FALSE(starter_.Downloader().found());
  EXPECT_EQ(TimesAsked(), 0);
}

TEST_F(DetectionTest, AProgramThatCannotSayIsWget1) {
  WriteExecutable(tools_ / "wget", "#!/bin/sh\nexit 1\n");
  EXPECT_EQ(starter_.Downloader().kind, Downloader::kWget);
}

struct RealCase {
  std::string program;
  std::string installed_as;
  Downloader downloader;
};

void PrintTo(const RealCase& c, std::ostream* out) {
  *out << c.program << " as " << c.installed_as;
}

class RealDownloaderTest : public ::testing::TestWithParam<RealCase> {};

// The real program installed as `wget`, as a distribution that ships Wget2
// as its wget does, or Wget2 by its own name alone.
TEST_P(RealDownloaderTest, IsTold) {
  const auto real = FindProgram(GetParam().program);
  ASSERT_TRUE(real) << GetParam().program << " is not installed";
  TempDir tools;
  fs::create_symlink(*real, tools / GetParam().installed_as);
  const ScopedEnvironment path("PATH", tools.path().string());
  testing::RecordingLauncher launcher;
  const PosixWgetStarter starter(launcher);
  EXPECT_EQ(starter.Downloader(),
            (DownloaderFound{GetParam().downloader, GetParam().installed_as,
                             tools / GetParam().installed_as}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealDownloaderTest,
    ::testing::Values(RealCase{"wget", "wget", Downloader::kWget},
                      RealCase{"wget2", "wget", Downloader::kWget2},
                      RealCase{"wget2", "wget2", Downloader::kWget2}),
    [](const auto& row) {
      return row.param.program + "_as_" + row.param.installed_as;
    });

}  // namespace
}  // namespace korvel::platform
