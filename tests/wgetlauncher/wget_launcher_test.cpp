// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-wget run for real in front of a recording wget: what wget is
// started with, what its environment holds, and the startup file it is
// given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/wget_passwords.h"
#include "test_support.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::ReadFile;
using testing::RunProcess;
using testing::SplitAtNul;
using testing::TempDir;
using testing::WriteExecutable;
using testing::WriteFile;

const std::string kHttp = std::string(platform::kHttpPasswordVariable) + "=";
const std::string kProxy = std::string(platform::kProxyPasswordVariable) + "=";
const Strings kArguments = {"--http-user=user", "-UMy \"agent\"", "http://h/f"};

std::string WithFolder(std::string text, const fs::path& folder) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, folder.string());
  }
  return text;
}

// A folder with a wget that records its arguments, the environment it
// began with (as /proc shows it to others) and the file --config names.
class WgetLauncherTest : public ::testing::Test {
 protected:
  WgetLauncherTest() {
    fs::create_directory(dir_ / "home");
    const std::string out = dir_.path().string();
    WriteExecutable(dir_ / "wget",
                    "#!/bin/sh\n"
                    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                        out +
                        "/wget.args'\n"
                        "/bin/cat /proc/$$/environ > '" +
                        out +
                        "/wget.environ'\n"
                        "for a in \"$@\"; do case $a in --config=*)\n"
                        "  /bin/cat \"${a#--config=}\" > '" +
                        out +
                        "/wget.config';; esac; done\n"
                        "exit 3\n");
  }

  // Runs korvel-wget with the recording wget; "@" in a variable stands for
  // the test folder.
  testing::ProcessResult Run(const Strings& variables,
                             const Strings& wget = {"@/wget"}) {
    std::map<std::string, std::string> by_name;
    for (const Strings& entries :
         {Strings{"HOME=@/home", "SYSTEM_WGETRC=@/system.rc",
                  "WGETRC=", "MARKER=kept"},
          variables}) {
      for (const std::string& entry : entries) {
        by_name[entry.substr(0, entry.find('='))] =
            WithFolder(entry, dir_.path());
      }
    }
    Strings environment;
    for (const auto& [name, entry] : by_name) environment.push_back(entry);
    Strings argv = {KORVEL_WGET_LAUNCHER};
    for (const std::string& w : wget)
      argv.push_back(WithFolder(w, dir_.path()));
    argv.insert(argv.end(), kArguments.begin(), kArguments.end());
    return RunProcess(argv, dir_.path(), environment);
  }

  bool WgetRan() const { return fs::exists(dir_ / "wget.args"); }
  Strings WgetArguments() const {
    return SplitAtNul(ReadFile(dir_ / "wget.args"));
  }
  Strings WgetEnvironment() const {
    return SplitAtNul(ReadFile(dir_ / "wget.environ"));
  }

  TempDir dir_;
};

struct ConfigCase {
  std::string name;
  Strings variables;
  std::map<std::string, std::string> files;  // below the test folder
  // The startup file wget is given, "<etc>" standing for the lines of
  // /etc/wgetrc; no value: wget is given none.
  std::optional<std::string> config;
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigTest : public WgetLauncherTest,
                   public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigTest, PasswordsReachWgetOnlyInItsStartupFile) {
  for (const auto& [name, content] : GetParam().files) {
    WriteFile(dir_ / name, content);
  }
  const auto result = Run(GetParam().variables);
  // wget takes the launcher's place: its exit code is the launcher's.
  ASSERT_EQ(result.exit_code, 3) << result.output;

  const Strings arguments = WgetArguments();
  if (!GetParam().config) {
    EXPECT_EQ(arguments, kArguments);
    EXPECT_FALSE(fs::exists(dir_ / "wget.config"));
  } else {
    ASSERT_FALSE(arguments.empty());
    EXPECT_TRUE(
        std::regex_match(arguments[0], std::regex("--config=/dev/fd/[0-9]+")))
        << arguments[0];
    EXPECT_EQ(Strings(arguments.begin() + 1, arguments.end()), kArguments);
    std::string expected = *GetParam().config;
    if (const auto at = expected.find("<etc>"); at != std::string::npos) {
      std::string etc =
          fs::exists("/etc/wgetrc") ? ReadFile("/etc/wgetrc") : "";
      if (!etc.empty() && !etc.ends_with('\n')) etc += '\n';
      expected.replace(at, 5, etc);
    }
    EXPECT_EQ(ReadFile(dir_ / "wget.config"), expected);
  }

  const Strings environment = WgetEnvironment();
  EXPECT_THAT(environment, ::testing::Contains("MARKER=kept"));
  for (const std::string& entry : environment) {
    EXPECT_FALSE(entry.starts_with("KORVEL_WGET_")) << entry;
    for (const std::string& variable : GetParam().variables) {
      const std::string password = variable.substr(variable.find('=') + 1);
      if (!password.empty()) {
        EXPECT_EQ(entry.find(password), std::string::npos) << entry;
      }
    }
  }
}

const std::map<std::string, std::string> kStartupFiles = {
    {"system.rc", "passive_ftp = on\n"},
    {"home/.wgetrc", "header = X-Test: from-wgetrc"},
    {"custom.rc", "tries = 3\n"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTest,
    ::testing::Values(
        ConfigCase{
            "no_password_runs_wget_as_it_is", {}, kStartupFiles, std::nullopt},
        ConfigCase{"http_after_the_system_and_user_files",
                   {kHttp + "pa ss\"wörd\\ = x"},
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = pa ss\"wörd\\ = x\n"},
        ConfigCase{"proxy",
                   {kProxy + "пр'окси"},
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "proxy_password = пр'окси\n"},
        ConfigCase{"both_each_its_own",
                   {kProxy + "second", kHttp + "first"},
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = first\nproxy_password = second\n"},
        ConfigCase{"empty_password",
                   {kHttp},
                   kStartupFiles,
                   "passive_ftp = on\nheader = X-Test: from-wgetrc\n"
                   "http_password = \n"},
        ConfigCase{"wgetrc_variable_replaces_the_home_file",
                   {kHttp + "pw", "WGETRC=@/custom.rc"},
                   kStartupFiles,
                   "passive_ftp = on\ntries = 3\nhttp_password = pw\n"},
        ConfigCase{"missing_system_file_falls_back_to_etc",
                   {kHttp + "pw", "SYSTEM_WGETRC=@/none.rc"},
                   kStartupFiles,
                   "<etc>header = X-Test: from-wgetrc\nhttp_password = pw\n"},
        ConfigCase{"no_startup_files",
                   {kHttp + "pw"},
                   {},
                   "<etc>http_password = pw\n"}),
    [](const auto& row) { return row.param.name; });

struct FailureCase {
  std::string name;
  Strings variables;
  Strings wget;  // what stands before wget's arguments
  int exit_code;
  std::string says;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailureTest : public WgetLauncherTest,
                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, SaysWhyAndStartsNoWget) {
  const auto result = Run(GetParam().variables, GetParam().wget);
  EXPECT_EQ(result.exit_code, GetParam().exit_code) << result.output;
  EXPECT_THAT(result.output, ::testing::HasSubstr(GetParam().says));
  EXPECT_FALSE(WgetRan());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(FailureCase{"wgetrc_names_nothing",
                                  {kHttp + "pw", "WGETRC=@/missing.rc"},
                                  {"@/wget"},
                                  1,
                                  "WGETRC points to"},
                      FailureCase{"password_with_a_line_break",
                                  {kHttp + "pass\nword"},
                                  {"@/wget"},
                                  2,
                                  "line break"},
                      FailureCase{"password_with_a_trailing_blank",
                                  {kProxy + "password "},
                                  {"@/wget"},
                                  2,
                                  "blanks"},
                      FailureCase{"wget_that_cannot_run",
                                  {kHttp + "pw"},
                                  {"@/no-wget"},
                                  127,
                                  "cannot run"}),
    [](const auto& row) { return row.param.name; });

TEST(WgetLauncherUsageTest, NeedsWget) {
  const auto result = RunProcess({KORVEL_WGET_LAUNCHER});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_THAT(result.output, ::testing::HasSubstr("usage"));
}

}  // namespace
}  // namespace korvel
