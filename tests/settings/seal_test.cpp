// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/seal.h"

#include <sodium.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"
#include "ui/messages.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;
using korvel::testing::ReadFile;
using korvel::testing::TempDir;
using korvel::testing::WriteFile;

// Seals and unseals passwords with a real key file in a temporary folder and checks what comes
// back, what lands on disk and what the user reads on failure. Each test starts without a key, and
// the first successful Seal creates it, so tests that need one call Sealed beforehand. They then
// alter the sealed value, the key's permissions or contents, or put something else at its path,
// and compare the full Russian message. A Status of nullopt means success.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  // Drops the file type bits, so a regular file's 0100600 compares equal to 0600.
  return st.st_mode & 07777;
}

// Also serves to make the key, in tests that ignore the result. A failed Seal is recorded by
// EXPECT_EQ but does not stop the test.
std::string Sealed(const SodiumSealer& sealer, const std::string& plain) {
  std::string sealed;
  EXPECT_EQ(sealer.Seal(plain, &sealed), std::nullopt);
  return sealed;
}

// The same text is expected for a wrong key and for an altered value.
std::string DamagedText() {
  return "Пароль зашифрован ключом другой учётной записи или повреждён.";
}

// What the user reads of a failure; empty when there was none.
std::string TextOf(const Status& failed) {
  // Status holds the error, so true here means failure.
  return failed ? ui::ErrorText(*failed) : "";
}

class SealTest : public ::testing::Test {
 protected:
  // Members are built in this order and each needs the one before; the folder is destroyed last,
  // after the sealer.
  TempDir home_;
  // Nothing here creates share or korvel; making the folders is left to the sealer.
  fs::path key_path_ = home_ / "share" / "korvel" / "seal.key";
  SodiumSealer sealer_{key_path_};
};

TEST_F(SealTest, SealsIntoOnePrintableMarkedLineAndBack) {
  const std::string plain = std::string("Пароль=1;\r\n\0 end", 17);
  const std::string sealed = Sealed(sealer_, plain);
  EXPECT_TRUE(IsSealed(sealed));
  // Rules out spaces, line ends and control characters, and bytes from 0x80 up whether char is
  // signed or not.
  EXPECT_TRUE(
      std::ranges::all_of(sealed, [](char c) { return c > ' ' && c < 0x7f; }));
  EXPECT_EQ(sealed.find("Пароль"), std::string::npos);
  std::string unsealed;
  EXPECT_EQ(sealer_.Unseal(sealed, &unsealed), std::nullopt);
  EXPECT_EQ(unsealed, plain);
  // A fresh nonce each time.
  EXPECT_NE(Sealed(sealer_, plain), sealed);
}

// The line is as long for every password shorter than a block, and grows
// by whole blocks after.
TEST_F(SealTest, TheSealedLineHidesTheLengthOfThePassword) {
  // An empty password already fills a whole block, which gives the length to compare with.
  const std::size_t one_block = Sealed(sealer_, "").size();
  for (const std::size_t length :
       {std::size_t{1}, std::size_t{8}, std::size_t{20}, kSealBlock - 1}) {
    const std::string plain(length, 'p');
    const std::string sealed = Sealed(sealer_, plain);
    EXPECT_TRUE(sealed.starts_with("sealed:v2:"));
    EXPECT_EQ(sealed.size(), one_block) << length;
    std::string unsealed;
    EXPECT_EQ(sealer_.Unseal(sealed, &unsealed), std::nullopt);
    EXPECT_EQ(unsealed, plain);
  }
  // A password of exactly kSealBlock bytes already needs a second block, which is why the loop
  // above stops one byte short.
  EXPECT_GT(Sealed(sealer_, std::string(kSealBlock, 'p')).size(), one_block);
}

// A value of the earlier mark, made as that version made it: the password
// sealed without padding.
std::string UnpaddedSealed(const fs::path& key_path, const std::string& plain) {
  // The key file must exist by now; its raw bytes are the secretbox key.
  const std::string key = ReadFile(key_path);
  // Laid out as nonce, MAC, then ciphertext as long as the password. The 25 UTF-8 bytes of the
  // password used below give 24 + 16 + 25 = 65 bytes, or 88 base64 characters.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES +
                                 crypto_secretbox_MACBYTES + plain.size());
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), box.data(),
                        reinterpret_cast<const unsigned char*>(key.data()));
  std::string text(
      sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL),
      '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the terminating NUL, which must not become part of the value.
  text.resize(text.size() - 1);
  return "sealed:v1:" + text;
}

TEST_F(SealTest, ValuesOfTheEarlierMarkStillUnseal) {
  // UnpaddedSealed reads the key from disk, so one has to be made first.
  Sealed(sealer_, "makes the key");
  const std::string old = UnpaddedSealed(key_path_, "старый пароль");
  EXPECT_TRUE(IsSealed(old));
  std::string plain;
  EXPECT_EQ(sealer_.Unseal(old, &plain), std::nullopt);
  EXPECT_EQ(plain, "старый пароль");
  // Unpadded content under the new mark is damaged.
  std::string relabelled = old;
  // Overwrites as many characters as the new mark has; the base64 behind it stays whole only while
  // both marks are equally long.
  relabelled.replace(0, kSealMark.size(), kSealMark);
  EXPECT_EQ(TextOf(sealer_.Unseal(relabelled, &plain)), DamagedText());
}

TEST_F(SealTest, CreatesTheKeyForTheUserAloneOnFirstNeed) {
  EXPECT_FALSE(fs::exists(key_path_));
  Sealed(sealer_, "x");
  EXPECT_EQ(ModeOf(key_path_), 0600);
  EXPECT_EQ(ModeOf(key_path_.parent_path()), 0700);
  EXPECT_EQ(fs::file_size(key_path_), 32u);
  // The key is the folder's single entry, so no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(key_path_.parent_path()),
                          fs::directory_iterator()),
            1);
  // The key stays the key.
  const std::string key = ReadFile(key_path_);
  // A second Seal must reuse the key, or values sealed earlier could no longer be opened.
  Sealed(sealer_, "y");
  EXPECT_EQ(ReadFile(key_path_), key);
}

TEST_F(SealTest, UnsealingNeverCreatesAKey) {
  std::string plain;
  // A new key could not open an existing value, so a missing one is reported as ENOENT and not
  // replaced.
  const Status failed = sealer_.Unseal(
      "sealed:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
      &plain);
  EXPECT_EQ(failed, SystemError(Operation::kReadKey, key_path_, ENOENT));
  EXPECT_EQ(TextOf(failed),
            "Файл ключа паролей " + key_path_.string() + " не найден.");
  EXPECT_FALSE(fs::exists(key_path_));
}

TEST_F(SealTest, AValueSealedUnderAnotherKeyDoesNotUnseal) {
  TempDir other_home;
  const SodiumSealer other(other_home / "seal.key");
  const std::string sealed = Sealed(other, "secret");
  // Without a key of its own this sealer would report a missing key instead of a wrong one.
  Sealed(sealer_, "makes the key");
  std::string plain = "untouched";
  EXPECT_EQ(TextOf(sealer_.Unseal(sealed, &plain)), DamagedText());
  // A failed Unseal leaves the caller's string as it was.
  EXPECT_EQ(plain, "untouched");
}

class DamagedValueTest : public SealTest,
                         public ::testing::WithParamInterface<int> {};

TEST_P(DamagedValueTest, IsRefusedWithoutHarm) {
  std::string sealed = Sealed(sealer_, "secret");
  switch (GetParam()) {
    case 0:  // cut short
      // Eight characters are two whole base64 groups, so the cut does not disturb the grouping.
      sealed.resize(sealed.size() - 8);
      break;
    case 1:  // one character changed
      // Picks a letter that differs from the present one; always writing A would sometimes change
      // nothing. The middle lies past the mark.
      sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
      break;
    case 2:  // not base64
      sealed += "!";
      break;
    case 3:  // the mark alone
      sealed = std::string(kSealMark);
      break;
    case 4:  // shorter than a nonce
      // AAAA decodes to three bytes, fewer than the 24 of a nonce.
      sealed = std::string(kSealMark) + "AAAA";
      break;
  }
  std::string plain;
  EXPECT_EQ(TextOf(sealer_.Unseal(sealed, &plain)), DamagedText());
}

// The upper end is excluded, giving 0 to 4; a new case in the switch needs a larger bound.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedValueTest, ::testing::Range(0, 5));

class KeyPermissionTest : public SealTest,
                          public ::testing::WithParamInterface<fs::perms> {};

TEST_P(KeyPermissionTest, AKeyOthersMayReadOrWriteIsRefused) {
  const std::string sealed = Sealed(sealer_, "secret");
  // Adding keeps the owner's bits, so group_read turns 0600 into 0640.
  fs::permissions(key_path_, GetParam(), fs::perm_options::add);
  const std::string refused = "Файл ключа паролей " + key_path_.string() +
                              " доступен другим пользователям, поэтому "
                              "Korvel им не пользуется. Оставьте доступ к "
                              "нему только себе (chmod 600 " +
                              key_path_.string() + ").";
  std::string out;
  EXPECT_EQ(TextOf(sealer_.Seal("secret", &out)), refused);
  EXPECT_EQ(TextOf(sealer_.Unseal(sealed, &out)), refused);
  // Replaces the whole mode with 0600. The same sealer then works again, so the refusals neither
  // changed the key nor stuck.
  fs::permissions(key_path_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(sealer_.Unseal(sealed, &out), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyPermissionTest,
                         ::testing::Values(fs::perms::group_read,
                                           fs::perms::group_write,
                                           fs::perms::others_read,
                                           fs::perms::others_write));

TEST_F(SealTest, ADamagedKeyIsRefused) {
  Sealed(sealer_, "x");
  // Five bytes instead of 32. Seal must refuse them too and not quietly make a new key.
  WriteFile(key_path_, "short");
  std::string out;
  EXPECT_EQ(TextOf(sealer_.Seal("x", &out)),
            "Файл ключа паролей " + key_path_.string() + " повреждён.");
}

TEST_F(SealTest, AKeyThatCannotBeCreatedIsReported) {
  WriteFile(home_ / "file", "");
  // A regular file stands where a folder is needed, so the lookup fails with ENOTDIR, 20, and not
  // ENOENT; the key counts as unreadable, not as missing.
  const SodiumSealer blocked(home_ / "file" / "korvel" / "seal.key");
  std::string out;
  const Status failed = blocked.Seal("x", &out);
  EXPECT_EQ(TextOf(failed), "Файл ключа паролей " +
                                blocked.key_path().string() +
                                " не читается: I/O error 20.");
  EXPECT_TRUE(out.empty());
}

TEST_F(SealTest, AKeyWhoseTemporaryNameIsTooLongIsNotCreated) {
  // The key's own name fits; the name it is first written under does not.
  const SodiumSealer sealer(home_ / std::string(250, 'k'));
  std::string out;
  const Status failed = sealer.Seal("x", &out);
  // The error names the key's own path, not the temporary one.
  EXPECT_EQ(failed, SystemError(Operation::kCreateKey, sealer.key_path(),
                                ENAMETOOLONG));
  EXPECT_EQ(TextOf(failed), "Файл ключа паролей " + sealer.key_path().string() +
                                " не создан: Invalid filename.");
  EXPECT_FALSE(fs::exists(sealer.key_path()));
}

// None of these may block or read without end.
struct KeyPlaceCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  // Called with the key's path after the real key is removed.
  std::function<void(const fs::path&)> make;
  // The end of the message, after the path and a space.
  std::string says;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the row as
// raw bytes.
void PrintTo(const KeyPlaceCase& c, std::ostream* out) { *out << c.name; }

class KeyPlaceTest : public SealTest,
                     public ::testing::WithParamInterface<KeyPlaceCase> {};

TEST_P(KeyPlaceTest, SomethingElseInPlaceOfTheKeyIsRefused) {
  Sealed(sealer_, "x");
  // Sealed while the real key is in place, so the later refusal is due to the key's path and not
  // to the value.
  const std::string sealed = Sealed(sealer_, "secret");
  // The name must be free, since a folder, FIFO or link cannot be created over an existing file.
  fs::remove(key_path_);
  GetParam().make(key_path_);
  const std::string refused =
      "Файл ключа паролей " + key_path_.string() + " " + GetParam().says;
  std::string out;
  EXPECT_EQ(TextOf(sealer_.Seal("x", &out)), refused);
  EXPECT_EQ(TextOf(sealer_.Unseal(sealed, &out)), refused);
}

// Opening a FIFO to read can wait for a writer, and /dev/zero has no end, so both must be refused
// by type. The sparse file is a regular one, hence the message about damage. The last argument
// names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPlaceTest,
    ::testing::Values(
        KeyPlaceCase{"folder",
                     [](const fs::path& p) { fs::create_directory(p); },
                     "не является файлом."},
        KeyPlaceCase{"fifo", korvel::testing::MakeFifo, "не является файлом."},
        KeyPlaceCase{
            "link_to_dev_zero",
            [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
            "не является файлом."},
        KeyPlaceCase{"sparse_64_gib", korvel::testing::MakeSparse64GiB,
                     "повреждён."}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::platform
