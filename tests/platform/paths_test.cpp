// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/paths.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "test_support.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;

using Variables = std::map<std::string, std::string, std::less<>>;

// Compares the places worked out for settings, histories, the seal key and downloads with fixed
// paths. Most tests hand in made-up variables through Lookup, so the result does not depend on who
// runs them; the download tests also write a user-dirs.dirs file into a temporary home. Two tests
// use the real process environment instead and change it through ScopedEnvironment before calling
// the code. The returned function owns its map and can outlive the call.
EnvironmentLookup Lookup(Variables variables) {
  return [variables = std::move(variables)](
             std::string_view name) -> std::optional<std::string> {
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // string.
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

struct PlaceCase {
  std::string name;
  Variables environment;
  // When true, all three files lie beside the executable whatever the XDG variables say, and the
  // result is marked portable.
  bool settings_beside_executable;
  ProgramFiles expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class ProgramFilesTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ProgramFilesTest, AreWhereTheyBelong) {
  // The whole structure is compared, so a wrong portable flag fails a row even when the three
  // paths are right.
  EXPECT_EQ(LocateProgramFiles("/opt/korvel", Lookup(GetParam().environment),
                               GetParam().settings_beside_executable),
            GetParam().expected);
}

// Shared by the portable and xdg_variables rows, which differ only in the flag, so the change in
// their results comes from it alone.
const Variables kXdg = {{"HOME", "/home/u"},
                        {"XDG_CONFIG_HOME", "/cfg"},
                        {"XDG_STATE_HOME", "/st"}};

// The last row sets XDG_CONFIG_HOME to the relative "cfg" and XDG_STATE_HOME to nothing, and
// expects exactly the paths of the row without either variable.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFilesTest,
    ::testing::Values(
        PlaceCase{"portable",
                  kXdg,
                  true,
                  {"/opt/korvel/korvel.ini", "/opt/korvel/urlcache.vss",
                   "/opt/korvel/dircache.vss", true}},
        PlaceCase{"xdg_variables",
                  kXdg,
                  false,
                  {"/cfg/korvel/korvel.ini", "/st/korvel/urlcache.vss",
                   "/st/korvel/dircache.vss", false}},
        PlaceCase{"xdg_defaults",
                  {{"HOME", "/home/u"}},
                  false,
                  {"/home/u/.config/korvel/korvel.ini",
                   "/home/u/.local/state/korvel/urlcache.vss",
                   "/home/u/.local/state/korvel/dircache.vss", false}},
        PlaceCase{"relative_or_empty_xdg_is_ignored",
                  {{"HOME", "/home/u"},
                   {"XDG_CONFIG_HOME", "cfg"},
                   {"XDG_STATE_HOME", ""}},
                  false,
                  {"/home/u/.config/korvel/korvel.ini",
                   "/home/u/.local/state/korvel/urlcache.vss",
                   "/home/u/.local/state/korvel/dircache.vss", false}}),
    [](const auto& row) { return row.param.name; });

TEST(SealKeyPathTest, IsInTheDataFolderEvenForPortableUse) {
  // No portable flag goes in here. XDG_DATA_HOME gives /d/korvel/seal.key, and without it
  // .local/share below the home folder is used.
  EXPECT_EQ(SealKeyPath(Lookup({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}})),
            "/d/korvel/seal.key");
  EXPECT_EQ(SealKeyPath(Lookup({{"HOME", "/home/u"}})),
            "/home/u/.local/share/korvel/seal.key");
}

TEST(ExecutableFolderTest, IsTheFolderOfThisProgram) {
  // Both sides are made canonical, so a build folder reached through a link still compares equal.
  // The test program must be built into tests/platform for this to hold.
  EXPECT_EQ(fs::canonical(ExecutableFolder()),
            fs::canonical(fs::path(KORVEL_BINARY_DIR) / "tests" / "platform"));
}

TEST(ProcessEnvironmentTest, FindsHomeWithoutTheVariable) {
  const testing::ScopedEnvironment no_home("HOME", std::nullopt);
  const auto home = ProcessEnvironment()("HOME");
  ASSERT_TRUE(home);
  // The actual folder depends on the user running the tests, so only its being absolute can be
  // checked.
  EXPECT_TRUE(fs::path(*home).is_absolute());
}

TEST(LocateProgramFilesTest, UsesThisProcessesXdgFolders) {
  // No korvel.ini stands beside the test program, so the XDG places apply.
  testing::TempDir home;
  // Both variables must be set before LocateProgramFiles, which is called without a lookup and so
  // reads the process's own.
  const testing::ScopedEnvironment config("XDG_CONFIG_HOME",
                                          (home / "config").string());
  const testing::ScopedEnvironment state("XDG_STATE_HOME",
                                         (home / "state").string());
  const ProgramFiles files = LocateProgramFiles();
  EXPECT_FALSE(files.portable);
  EXPECT_EQ(files.settings,
            fs::path(std::getenv("XDG_CONFIG_HOME")) / "korvel" / "korvel.ini");
  EXPECT_EQ(files.url_history, fs::path(std::getenv("XDG_STATE_HOME")) /
                                   "korvel" / "urlcache.vss");
}

// Where a start from the desktop downloads «[текущая]»: what
// `xdg-user-dir DOWNLOAD` names, but never the home folder itself.
struct DownloadCase {
  std::string name;
  std::optional<std::string> user_dirs;  // user-dirs.dirs; no value: none
  Variables environment;                 // "@" stands for the home folder
  std::string expected;                  // below the home folder
};

void PrintTo(const DownloadCase& c, std::ostream* out) { *out << c.name; }

class DownloadFolderTest : public ::testing::TestWithParam<DownloadCase> {};

// None of the download folders is created, so the answer must not depend on the folder being
// there.
TEST_P(DownloadFolderTest, IsTheUsersOwnAndNotTheHomeFolder) {
  testing::TempDir home;
  fs::create_directories(home / ".config");
  if (GetParam().user_dirs) {
    testing::WriteFile(home / ".config/user-dirs.dirs", *GetParam().user_dirs);
  }
  Variables environment = {{"HOME", home.path().string()}};
  // The pairs are copied because the value may be rewritten, while the parameter is constant and
  // shared.
  for (auto [name, value] : GetParam().environment) {
    // Only a leading "@" is replaced: "@/dl" becomes the home path followed by "/dl".
    if (value.starts_with('@')) value = home.path().string() + value.substr(1);
    environment[name] = value;
  }
  // An expected value that begins with a slash is taken as a full path; the others are joined to
  // the home folder.
  EXPECT_EQ(DownloadFolder(Lookup(environment)),
            GetParam().expected.starts_with('/') ? fs::path(GetParam().expected)
                                                 : home / GetParam().expected);
}

// "$HOME/" names the home folder itself despite the trailing slash and so falls back to Downloads.
// In the row with the escape, \" inside the quoted value stands for a plain quote. The variable
// counts only when the file has no download line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFolderTest,
    ::testing::Values(
        DownloadCase{"no_user_dirs", std::nullopt, {}, "Downloads"},
        DownloadCase{"set_below_home",
                     "# written by xdg-user-dirs-update\n"
                     "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n"
                     "XDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n",
                     {},
                     "Загрузки"},
        DownloadCase{"full_path_with_an_escape",
                     "XDG_DOWNLOAD_DIR=\"/srv/dl \\\"x\\\"\"\n",
                     {},
                     "/srv/dl \"x\""},
        DownloadCase{"home_itself_counts_as_none",
                     "XDG_DOWNLOAD_DIR=\"$HOME/\"\n",
                     {},
                     "Downloads"},
        DownloadCase{"relative_is_ignored",
                     "XDG_DOWNLOAD_DIR=\"dl\"\n",
                     {},
                     "Downloads"},
        DownloadCase{"the_variable_without_a_line",
                     "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
                     {{"XDG_DOWNLOAD_DIR", "@/dl"}},
                     "dl"},
        DownloadCase{"the_line_wins_over_the_variable",
                     "XDG_DOWNLOAD_DIR=\"$HOME/line\"\n",
                     {{"XDG_DOWNLOAD_DIR", "@/variable"}},
                     "line"},
        DownloadCase{"in_the_config_home",
                     std::nullopt,
                     {{"XDG_CONFIG_HOME", "@/.config/none"}},
                     "Downloads"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::platform
