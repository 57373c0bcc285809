// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's start-up on a real X display: in front of files that
// are something else than files, or files without end; with hand-over
// files that no korvel-wget took; with password variables of an earlier
// version in its environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "real_program.h"
#include "test_support.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Nothing may keep the window from showing for longer than this.
constexpr auto kWithin = 10s;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  WriteFile(path, bytes);
}

// A stored password as Korvel seals it: a start that read the key would
// complain about what stands in its place.
std::string SealedLookingValue() {
  const std::string box(24 + 16 + 128, '\0');
  std::string text(
      sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL),
      '\0');
  sodium_bin2base64(text.data(), text.size(),
                    reinterpret_cast<const unsigned char*>(box.data()),
                    box.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);
  return "sealed:v2:" + text;
}

enum class File { kSettings, kUrls, kFolders, kSealKey };
enum class Kind { kFifo, kSparse64GiB, kDevZero };

struct HostileCase {
  std::string name;
  File file;
  Kind kind;
  bool error_box;  // else the window shows at once, without a word
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    if (const auto why = program_.Unavailable()) GTEST_SKIP() << *why;
  }

  fs::path Place() const {
    switch (GetParam().file) {
      case File::kSettings:
        return program_.settings;
      case File::kUrls:
        return program_.urls;
      case File::kFolders:
        return program_.folders;
      case File::kSealKey:
        return program_.seal_key;
    }
    return {};
  }

  RealProgram program_;
};

TEST_P(HostileFileTest, TheWindowShowsWithinSeconds) {
  const fs::path place = Place();
  fs::create_directories(place.parent_path());
  if (GetParam().file == File::kSealKey) {
    Write(program_.settings, "http_passw=" + SealedLookingValue() + "\r\n");
  }
  switch (GetParam().kind) {
    case Kind::kFifo:
      MakeFifo(place);
      break;
    case Kind::kSparse64GiB:
      MakeSparse64GiB(place);
      break;
    case Kind::kDevZero:
      fs::create_symlink("/dev/zero", place);
      break;
  }
  const auto started = std::chrono::steady_clock::now();
  program_.Launch("http://arg/");
  ASSERT_TRUE(WaitUntil(
      [&] { return program_.WindowShown() || !program_.ErrorBox().empty(); },
      kWithin))
      << "nothing showed\n"
      << program_.Log();
  EXPECT_EQ(!program_.ErrorBox().empty(), GetParam().error_box);
  if (GetParam().error_box) program_.AnswerErrorBox();
  EXPECT_TRUE(WaitUntil([&] { return program_.WindowShown(); }, kWithin))
      << program_.Log();
  EXPECT_LT(std::chrono::steady_clock::now() - started, kWithin);
  EXPECT_FALSE(program_.process().Wait(0ms)) << "ended\n" << program_.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFileTest,
    ::testing::Values(
        HostileCase{"settings_fifo", File::kSettings, Kind::kFifo, false},
        HostileCase{"settings_sparse", File::kSettings, Kind::kSparse64GiB,
                    true},
        HostileCase{"settings_dev_zero", File::kSettings, Kind::kDevZero,
                    false},
        HostileCase{"urls_fifo", File::kUrls, Kind::kFifo, false},
        HostileCase{"urls_sparse", File::kUrls, Kind::kSparse64GiB, true},
        HostileCase{"urls_dev_zero", File::kUrls, Kind::kDevZero, false},
        HostileCase{"folders_fifo", File::kFolders, Kind::kFifo, false},
        HostileCase{"folders_sparse", File::kFolders, Kind::kSparse64GiB, true},
        HostileCase{"folders_dev_zero", File::kFolders, Kind::kDevZero, false},
        // The key is read when a password is needed, never at start.
        HostileCase{"seal_key_fifo", File::kSealKey, Kind::kFifo, false},
        HostileCase{"seal_key_sparse", File::kSealKey, Kind::kSparse64GiB,
                    false},
        HostileCase{"seal_key_dev_zero", File::kSealKey, Kind::kDevZero,
                    false}),
    [](const auto& row) { return row.param.name; });

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = program_.Unavailable()) GTEST_SKIP() << *why;
  }

  // A hand-over file as Korvel leaves it, written `age` ago.
  fs::path HandOver(const std::string& name, std::chrono::seconds age) {
    const fs::path folder = program_.runtime / "korvel";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const fs::path file = folder / name;
    WriteFile(file, "http_password=s3cr3t\n");
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    return file;
  }

  RealProgram program_;
};

TEST_F(StartUpTest, RemovesHandOverFilesNoOneTookAtStartAndAtTheEnd) {
  const fs::path old = HandOver("wget-0ld", 120s);
  const fs::path fresh = HandOver("wget-fresh", 0s);
  const fs::path other = HandOver("not-a-hand-over", 120s);
  ASSERT_TRUE(program_.Start("http://arg/")) << program_.Log();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh)) << "korvel-wget may still be on its way";
  EXPECT_TRUE(fs::exists(other));

  fs::last_write_time(fresh, fs::file_time_type::clock::now() - 120s);
  program_.process().Signal(SIGTERM);
  const auto ending = program_.process().Wait(60s);
  ASSERT_TRUE(ending) << program_.Log();
  EXPECT_EQ(ending->exit_code, 0);
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(StartUpTest, WipesThePasswordVariablesOfAnEarlierVersion) {
  ASSERT_TRUE(program_.Start(
      "http://arg/",
      {"KORVEL_WGET_HTTP_PASSWORD=old-s3cr3t",
       "KORVEL_WGET_PROXY_PASSWORD=older-s3cr3t", "KORVEL_TEST_MARKER=kept"}))
      << program_.Log();
  const std::string environment = ReadFile(
      "/proc/" + std::to_string(program_.process().pid()) + "/environ");
  EXPECT_THAT(environment, ::testing::HasSubstr("KORVEL_TEST_MARKER=kept"));
  EXPECT_THAT(environment, ::testing::Not(::testing::HasSubstr("s3cr3t")));
}

// A desktop starts programs in the home folder, where «[текущая]» must not
// download: started by its desktop entry, Korvel works in the user's
// download folder, made when missing; from a terminal, in the terminal's.
TEST_F(StartUpTest, FromTheDesktopEntryItWorksInTheDownloadFolder) {
  const fs::path downloads = program_.home() / "Загрузки";
  fs::create_directories(program_.home() / "config");
  WriteFile(program_.home() / "config/user-dirs.dirs",
            "XDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n");
  ASSERT_TRUE(program_.Start("ftp://arg/", {}, {"--from-desktop"}))
      << program_.Log();
  const fs::path process = "/proc/" + std::to_string(program_.process().pid());
  EXPECT_EQ(fs::read_symlink(process / "cwd"), downloads);
  EXPECT_TRUE(fs::is_directory(downloads));
}

TEST_F(StartUpTest, FromATerminalItStaysInTheTerminalsFolder) {
  ASSERT_TRUE(program_.Start("ftp://arg/")) << program_.Log();
  const fs::path process = "/proc/" + std::to_string(program_.process().pid());
  EXPECT_EQ(fs::read_symlink(process / "cwd"), fs::current_path());
}

}  // namespace
}  // namespace korvel::testing
