// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folder_chooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix/folders.h"
#include "test_support.h"
#include "ui/messages.h"

namespace korvel::ui {
namespace {

namespace fs = std::filesystem;
using korvel::testing::CurrentDirectory;
using korvel::testing::TempDir;
using ::testing::ElementsAre;

// Runs a FolderChooser without a user: a modal runner acts on its lists and presses a button, and
// the tests check the result, the reported errors and the current folder. FolderChooserTest uses
// real folders below a temporary root, so the process's current directory is state shared by the
// chooser, PosixFolders and the tests. DriveLetterFolders puts a made-up tree with drive letters
// in their place, and the last test gives a mount table straight to its parser.
class FolderChooserTest : public ::testing::Test {
 protected:
  // The temporary path may lead through symbolic links, while the current directory is reported
  // resolved; without canonical() the two might not compare equal.
  FolderChooserTest()
      : root_(fs::canonical(temp_.path()).string()), here_(root_) {
    // Created out of order and with a hidden one, so that the list has to sort them and leave
    // ".hidden" out.
    for (const char* name : {"b", "A", ".hidden", "c d"}) {
      fs::create_directory(fs::path(root_) / name);
    }
    fs::create_directory(fs::path(root_) / "A" / "inner");
  }

  // Shows the chooser; `user` acts while it is shown, then presses `button`.
  std::optional<std::string> Choose(const std::function<void()>& user,
                                    const char* button) {
    // The runner refers to this call's arguments, so it is good for one showing only; each further
    // showing sets its own.
    chooser_.form().SetModalRunner([&](controls::Form& form) {
      user();
      form.Get<controls::Control>(button).Click();
    });
    return chooser_.Choose();
  }

  std::size_t Line(const std::string& caption) {
    const auto& items = list().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].caption == caption) return i;
    }
    ADD_FAILURE() << "no line " << caption;
    return 0;
  }
  controls::FolderList& list() {
    return chooser_.form().Get<controls::FolderList>("DirectoryListBox1");
  }

  // The order of these members counts: root_ is read from temp_, here_ takes root_, and chooser_
  // comes last because it uses folders_ and errors_.
  TempDir temp_;
  std::string root_;
  CurrentDirectory here_;
  std::vector<platform::Error> errors_;
  platform::PosixFolders folders_;
  FolderChooser chooser_{folders_, [this](const platform::Error& error) {
                           errors_.push_back(error);
                         }};
};

TEST_F(FolderChooserTest, FirstShowsTheStartFolderWithItsWayAndFolders) {
  std::vector<controls::FolderItem> shown;
  const auto chosen = Choose([&] { shown = list().items(); }, "BitBtn1");
  EXPECT_EQ(chosen, root_);
  // How many lines lead down to the root depends on where temporary folders live, so only a
  // minimum is known: "/" and the three folders inside. ASSERT stops the test before the lines
  // below index the list.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.front().path, "/");
  const controls::FolderItem& current = shown[list().current()];
  EXPECT_EQ(current.path, root_);
  EXPECT_TRUE(current.open);
  std::vector<std::string> inside;
  // The lines after the current one are the folders inside it, which are still closed.
  for (std::size_t i = list().current() + 1; i < shown.size(); ++i) {
    EXPECT_FALSE(shown[i].open);
    inside.push_back(shown[i].caption);
  }
  EXPECT_THAT(inside, ElementsAre("A", "b", "c d"));
}

TEST_F(FolderChooserTest, OpeningAFolderMakesItCurrentAtOnce) {
  std::string during;
  const auto chosen = Choose(
      [&] {
        list().Open(Line("A"));
        // Read before the button is pressed, so it is the opening that changed the folder and not
        // the confirmation.
        during = folders_.Current();
      },
      "BitBtn1");
  EXPECT_EQ(during, root_ + "/A");
  EXPECT_EQ(chosen, root_ + "/A");
}

TEST_F(FolderChooserTest, AHighlightedFolderIsNotReported) {
  // Highlighting only marks a line; the folder that was opened last is the one reported.
  const auto chosen = Choose([&] { list().Highlight(Line("b")); }, "BitBtn1");
  EXPECT_EQ(chosen, root_);
}

TEST_F(FolderChooserTest, CancelReportsNothingButTheFolderStaysCurrent) {
  const auto chosen = Choose([&] { list().Open(Line("c d")); }, "BitBtn2");
  EXPECT_EQ(chosen, std::nullopt);
  // Cancelling withholds the answer but does not go back to the folder where the chooser started.
  EXPECT_EQ(folders_.Current(), root_ + "/c d");
}

TEST_F(FolderChooserTest, CloseBoxCancels) {
  chooser_.form().SetModalRunner([](controls::Form& form) { form.Close(); });
  EXPECT_EQ(chooser_.Choose(), std::nullopt);
}

TEST_F(FolderChooserTest, SecondOpeningShowsWhereItWasLeft) {
  Choose([&] { list().Open(Line("A")); }, "BitBtn2");
  // The current directory moves back without the chooser's doing, so "A" can only come from what
  // the chooser remembers.
  fs::current_path(root_);
  std::string shown;
  const auto chosen =
      Choose([&] { shown = list().items()[list().current()].path; }, "BitBtn1");
  EXPECT_EQ(shown, root_ + "/A");
  EXPECT_EQ(chosen, root_ + "/A");
}

TEST_F(FolderChooserTest, AFolderThatCannotBeOpenedIsReportedAndTheListStays) {
  std::vector<controls::FolderItem> before, after;
  Choose(
      [&] {
        before = list().items();
        // The folder goes after the list was read, so its line is still there to open while the
        // change to it fails.
        fs::remove(fs::path(root_) / "b");
        list().Open(Line("b"));
        after = list().items();
      },
      "BitBtn2");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ui::ErrorText(errors_[0]), "File not found: " + root_ + "/b");
  EXPECT_EQ(after, before);
  EXPECT_EQ(folders_.Current(), root_);
}

TEST_F(FolderChooserTest, TheRootIsReportedWithItsSeparator) {
  const auto chosen = Choose([&] { list().Open(0); }, "BitBtn1");
  EXPECT_EQ(chosen, "/");
}

TEST_F(FolderChooserTest, ChoosingTheDriveReturnsToItsFolder) {
  auto& drives = chooser_.form().Get<controls::DriveList>("DriveComboBox1");
  std::optional<std::size_t> selected;
  const auto chosen = Choose(
      [&] {
        list().Open(Line("A"));
        selected = drives.selected();
        drives.Choose(0);  // "/", the drive the folder is on
      },
      "BitBtn1");
  ASSERT_TRUE(selected.has_value());
  EXPECT_EQ(drives.items()[*selected], "/");
  // Choosing the drive that is already in use must keep the folder "A" and not jump to "/".
  EXPECT_EQ(chosen, root_ + "/A");
  EXPECT_TRUE(errors_.empty());
}

// The folders of a system with drive letters, which cannot run here: the
// chooser must take the root and the separator from the service.
class DriveLetterFolders final : public platform::Folders {
 public:
  std::string Current() const override { return current_; }
  // Accepts any path and notes it, so that the test can compare the exact moves.
  platform::Status ChangeTo(const std::string& path) override {
    changes.push_back(path);
    current_ = path;
    return std::nullopt;
  }
  std::vector<std::string> Inside(const std::string& path) const override {
    if (path == "C:\\Users\\u") return {"Documents", "My Files"};
    if (path == "D:\\") return {"backup"};
    return {};
  }
  std::vector<std::string> Drives() const override { return {"C:\\", "D:\\"}; }
  std::string RootOf(const std::string& path) const override {
    return path.substr(0, 3);
  }
  char Separator() const override { return '\\'; }

  std::vector<std::string> changes;

 private:
  std::string current_ = "C:\\Users\\u";
};

TEST(FolderChooserDriveLetterTest, TakesRootAndSeparatorFromTheSystem) {
  DriveLetterFolders folders;
  FolderChooser chooser(folders, [](const platform::Error&) {});
  auto& list = chooser.form().Get<controls::FolderList>("DirectoryListBox1");
  auto& drives = chooser.form().Get<controls::DriveList>("DriveComboBox1");
  std::vector<controls::FolderItem> shown;
  std::optional<std::size_t> drive;
  chooser.form().SetModalRunner([&](controls::Form& form) {
    shown = list.items();
    drive = drives.selected();
    list.Open(3);  // Documents
    drives.Choose(1);
    form.Get<controls::Control>("BitBtn1").Click();
  });
  const auto chosen = chooser.Choose();
  using Item = controls::FolderItem;
  // The number is the depth below the root, so both inner folders have 3. The root already ends in
  // a separator, and none may be added before "Users".
  EXPECT_THAT(
      shown, ElementsAre(Item{"C:\\", "C:\\", 0, true},
                         Item{"Users", "C:\\Users", 1, true},
                         Item{"u", "C:\\Users\\u", 2, true},
                         Item{"Documents", "C:\\Users\\u\\Documents", 3, false},
                         Item{"My Files", "C:\\Users\\u\\My Files", 3, false}));
  EXPECT_EQ(drive, 0u);
  // Showing the start folder makes no change of its own; only the opened folder and the chosen
  // drive do.
  EXPECT_THAT(folders.changes, ElementsAre("C:\\Users\\u\\Documents", "D:\\"));
  EXPECT_EQ(chosen, "D:\\");
  EXPECT_THAT(list.items(),
              ElementsAre(Item{"D:\\", "D:\\", 0, true},
                          Item{"backup", "D:\\backup", 1, false}));
}

TEST(MountTableTest, OffersTheRootAndTheUsersMounts) {
  const char* table =
      "/dev/vda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/u/USB\\040STICK vfat rw 0 0\n"
      "/dev/sdc1 /mnt/data ext4 rw 0 0\n"
      "/dev/sdd1 /run/media/u/DISK ext4 rw 0 0\n"
      "tmpfs /media tmpfs rw 0 0\n"
      "/dev/sdc1 /mnt/data ext4 rw 0 0\n"
      "/dev/sde1 /home ext4 rw 0 0\n";
  // Eight rows give four places. The table writes a space as \040, which must be decoded, and the
  // second /mnt/data row is dropped. /proc, /home and /media itself are not offered.
  EXPECT_THAT(
      platform::DrivesInMountTable(table),
      ElementsAre("/", "/media/u/USB STICK", "/mnt/data", "/run/media/u/DISK"));
}

}  // namespace
}  // namespace korvel::ui
