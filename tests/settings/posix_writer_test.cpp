// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on a POSIX system: the key file of the sealer, and file system
// faults that only such a system makes for root.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/posix/seal.h"
#include "settings/reader.h"
#include "settings/writer.h"
#include "test_support.h"
#include "test_window.h"
#include "ui/messages.h"
#include "writer_rig.h"

namespace korvel::settings {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Runs the settings writer and reader against real key files and real system errors. The password
// tests seal with the fixture's sealer_, then go on with a second sealer or with a key file opened
// to the group; kept_passwords from the read goes back into the write where stored passwords have
// to survive. The file tests make the write itself fail and compare the folder before and after. A
// read reports a password that cannot be opened apart from a file that cannot be read, so both
// results are checked.
TEST_F(WriterTest, PasswordsSealedUnderAnotherKeyLeaveTheFieldsAndSaySo) {
  TestWindow written;
  written.options().http_passw.SetText("written elsewhere");
  written.options().recurse.SetValue(9);
  Write(written);

  testing::TempDir other_keys;
  // The key lies in a folder of its own, so this sealer does not share the one that sealed the
  // file.
  const platform::SodiumSealer other(other_keys / "seal.key");
  std::string unused;
  ASSERT_EQ(other.Seal("x", &unused), std::nullopt);  // makes its key
  TestWindow read;
  const ReadResult result = ui::ReadSettings(read, ini_, other);
  EXPECT_EQ(result.error, std::nullopt);
  ASSERT_NE(result.password_error, std::nullopt);
  EXPECT_EQ(ui::UnsealFailureText(*result.password_error),
            "Не удалось расшифровать сохранённые пароли.\n"
            "Пароли для HTTP и для прокси: Пароль зашифрован ключом другой "
            "учётной записи или повреждён.\n"
            "Введите их заново на странице \"HTTP, FTP\".");
  // An untouched window tells which text the password field had before the read.
  TestWindow design;
  EXPECT_EQ(read.options().http_passw.text(),
            design.options().http_passw.text());
  // The unsealed values of the same file are applied all the same.
  EXPECT_EQ(read.options().recurse.text(), "9");
}

// One file ends up with passwords under two keys: http_passw is left alone after the failed read,
// proxy_passw is typed anew.
TEST_F(WriterTest, AnUnsealablePasswordIsKeptUntilItsFieldChanges) {
  TestWindow written;
  written.options().http_passw.SetText("secret one");
  written.options().proxy_passw.SetText("secret two");
  Write(written);

  testing::TempDir other_keys;
  const platform::SodiumSealer other(other_keys / "seal.key");
  TestWindow read;
  const ReadResult result = ui::ReadSettings(read, ini_, other);
  ASSERT_NE(result.password_error, std::nullopt);
  read.options().proxy_passw.SetText("typed anew");
  // kept_passwords carries the stored sealed text, which the writer puts back for a field that was
  // not changed.
  ASSERT_EQ(
      WriteSettings(read.options(), ini_, other, {}, result.kept_passwords),
      std::nullopt);

  // The untouched password still opens with the key that sealed it; the
  // retyped one is sealed with the key in use now.
  TestWindow with_first_key;
  // Each of these reads can open only one of the two passwords, so only that field is checked.
  ui::ReadSettings(with_first_key, ini_, sealer_);
  EXPECT_EQ(with_first_key.options().http_passw.text(), "secret one");
  TestWindow with_other_key;
  ui::ReadSettings(with_other_key, ini_, other);
  EXPECT_EQ(with_other_key.options().proxy_passw.text(), "typed anew");
}

// Nothing is edited between the read and the write, so no password has to be sealed and the
// refused key does not stop the save.
TEST_F(WriterTest, AKeptPasswordNeedsNoUsableKey) {
  TestWindow written;
  written.options().http_passw.SetText("secret");
  Write(written);
  const std::string before = ReadFile(ini_);
  // Adds one bit to the mode and keeps the others: 0600 would become 0640.
  fs::permissions(sealer_.key_path(), fs::perms::group_read,
                  fs::perm_options::add);

  TestWindow read;
  const ReadResult result = ui::ReadSettings(read, ini_, sealer_);
  ASSERT_NE(result.password_error, std::nullopt);
  EXPECT_EQ(
      WriteSettings(read.options(), ini_, sealer_, {}, result.kept_passwords),
      std::nullopt);
  EXPECT_EQ(ReadFile(ini_), before) << "the refused key's passwords survive";
}

TEST_F(WriterTest, AKeyOthersCanReadIsRefusedAndNothingIsWritten) {
  TestWindow window;
  Write(window);
  const std::string before = ReadFile(ini_);
  fs::permissions(sealer_.key_path(), fs::perms::group_read,
                  fs::perm_options::add);

  // A change that would show in the file if the writer had saved anything before it met the
  // refused key.
  window.options().recurse.SetValue(9);
  // No kept passwords are passed here, so the writer has to seal the ones in the window and needs
  // the key.
  const platform::Status failed =
      WriteSettings(window.options(), ini_, sealer_);
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(ui::SettingsErrorText(*failed),
            "Установки не сохранены: не удалось зашифровать пароли. Файл "
            "ключа паролей " +
                sealer_.key_path().string() +
                " доступен другим пользователям, поэтому Korvel им не "
                "пользуется. Оставьте доступ к нему только себе (chmod 600 " +
                sealer_.key_path().string() + ").");
  EXPECT_EQ(ReadFile(ini_), before);

  TestWindow read;
  // The reader refuses the same key, and gives the same reason.
  const ReadResult result = ui::ReadSettings(read, ini_, sealer_);
  ASSERT_NE(result.password_error, std::nullopt);
  EXPECT_NE(
      ui::UnsealFailureText(*result.password_error).find("доступен другим"),
      std::string::npos);
}

TEST_F(WriterTest, EmptyPasswordsNeedNoKey) {
  TestWindow window;
  window.options().http_passw.SetText("");
  window.options().proxy_passw.SetText("");
  const std::string bytes = Write(window);
  // The line ends on both sides pin two whole lines, so each value must be empty and not just
  // begin that way.
  EXPECT_NE(bytes.find("\r\nhttp_passw=\r\nproxy_passw=\r\n"),
            std::string::npos);
  // A key would have been made by the first sealing, so its absence shows that none took place.
  EXPECT_FALSE(fs::exists(sealer_.key_path()));
}

// Makes writes beyond a size fail with EFBIG, which holds for root too.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so the object should live only around the call under
  // test.
  explicit FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ ends the process by default; only when it is ignored does the write return EFBIG.
    // The destructor goes in reverse, lifting the limit before the old handler is back.
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    // Only the soft limit is lowered; with the hard limit left as it was, a process without root's
    // rights can raise it again.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST_F(WriterTest, AFileTooLargeKeepsThePreviousFileByteForByte) {
  TestWindow window;
  Write(window);
  const std::string before = ReadFile(ini_);
  window.options().recurse.SetValue(9);
  platform::Status failed;
  {
    // The settings take more than 100 bytes, so the write runs into the limit. The block ends it
    // before the checks read files or print.
    const FileSizeLimit limit(100);
    failed = WriteSettings(window.options(), ini_, sealer_);
  }
  // The error names the settings file, not a temporary one.
  EXPECT_EQ(failed,
            platform::SystemError(platform::Operation::kCreate, ini_, EFBIG));
  EXPECT_EQ(ReadFile(ini_), before);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()),
                          fs::directory_iterator()),
            1);
}

TEST_F(WriterTest, ReportsTheFileAndTheReason) {
  TestWindow window;
  platform::Status failed;
  {
    const FileSizeLimit limit(100);
    failed = WriteSettings(window.options(), ini_, sealer_);
  }
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(ui::SettingsErrorText(*failed),
            "Cannot create file " + ini_.string() + " (File too large)");
  EXPECT_FALSE(fs::exists(ini_));
}

// A regular file as a path component gives ENOTDIR, whatever rights the process has.
TEST_F(WriterTest, AFileWhereTheFolderShouldBeIsReported) {
  WriteFile(folder_ / "not-a-folder", "");
  const fs::path ini = folder_ / "not-a-folder" / "korvel.ini";
  TestWindow window;
  EXPECT_EQ(WriteSettings(window.options(), ini, sealer_),
            platform::SystemError(platform::Operation::kCreate, ini, ENOTDIR));
}

}  // namespace
}  // namespace korvel::settings
