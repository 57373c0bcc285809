// SPDX-License-Identifier: GPL-3.0-or-later
// What only a POSIX system puts where a history file should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "controls/form.h"
#include "controls/text.h"
#include "core/history.h"
#include "test_support.h"
#include "ui/messages.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;
using testing::TempDir;
using testing::WriteFile;

// None of them is read, each is no file, and the list stays as it was.
TEST(LoadFromFileTest, FindsNoFileWhereThereIsSomethingElse) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  // Opening a FIFO for reading normally waits for a writer, so a load that did not refuse it could
  // hang the test.
  testing::MakeFifo(dir / "fifo");
  // The link leads to a device that never reaches an end of file; reading it as a history would
  // not finish.
  fs::create_symlink("/dev/zero", dir / "zero");
  controls::Form window("Korvel");
  auto& combo = window.Add<controls::ComboBox>("ComboBox1", nullptr);
  combo.SetItems({"kept"});
  HistoryList history(combo, 15);
  for (const auto& [name, reason] :
       std::vector<std::pair<std::string, std::string>>{
           {"none", "No such file or directory"},
           {"folder", "Is a directory"},
           {"fifo", "Not a regular file"},
           {"zero", "Not a regular file"}}) {
    const auto error = history.LoadFromFile(dir / name);
    // Stops the test before *error is used on an empty result.
    ASSERT_TRUE(error) << name;
    EXPECT_TRUE(platform::IsNoFile(*error)) << name;
    EXPECT_EQ(
        ui::ErrorText(*error),
        "Cannot open file " + (dir / name).string() + " (" + reason + ")");
  }
  // Checked after all four failures, so none of them may have cleared or replaced the list.
  EXPECT_EQ(history.items(), Items{"kept"});
}

TEST(SaveToFileTest, ReportsAFileThatCannotBeCreated) {
  TempDir dir;
  // A regular file stands where the path needs a folder. Creation then fails even for root, which
  // a folder without write permission would not ensure.
  WriteFile(dir / "file", "");
  controls::Form window("Korvel");
  auto& combo = window.Add<controls::ComboBox>("UrlEdit", nullptr);
  combo.SetItems({"a"});
  HistoryList history(combo, 25);
  const fs::path path = dir / "file" / "urlcache.vss";
  const auto error = history.SaveToFile(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(ui::ErrorText(*error),
            "Cannot create file " + path.string() + " (Not a directory)");
}

}  // namespace
}  // namespace korvel::core
