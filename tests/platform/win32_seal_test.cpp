// SPDX-License-Identifier: GPL-3.0-or-later
// The system's data protection under Wine: a Wine prefix is one user
// account, so a value sealed in another prefix stands for another account's.
#include "platform/win32/seal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/messages.h"

namespace korvel::platform {
namespace {

std::string Sealed(const std::string& plain) {
  std::string sealed;
  EXPECT_FALSE(DataProtectionSealer().Seal(plain, &sealed));
  return sealed;
}

TEST(DataProtectionSealerTest, UnsealsWhatItSealed) {
  for (const std::string& plain : std::vector<std::string>{
           "", "secret", "пароль ёжика", std::string(300, 'x'), " a=b;c "}) {
    const std::string sealed = Sealed(plain);
    EXPECT_TRUE(sealed.starts_with(kWindowsSealMark));
    EXPECT_TRUE(IsSealed(sealed));
    EXPECT_EQ(sealed.find_first_of("\r\n \t"), std::string::npos);
    std::string plain_again;
    ASSERT_FALSE(DataProtectionSealer().Unseal(sealed, &plain_again));
    EXPECT_EQ(plain_again, plain);
  }
}

// Padded to whole blocks: the line's length says nothing of a password
// shorter than a block.
TEST(DataProtectionSealerTest, ShortPasswordsGiveLinesOfOneLength) {
  EXPECT_EQ(Sealed("a").size(), Sealed(std::string(100, 'a')).size());
  EXPECT_LT(Sealed("a").size(), Sealed(std::string(200, 'a')).size());
  EXPECT_NE(Sealed("a"), Sealed("a"));
}

// A value that this account did not seal: changed, another system's, or not
// base64. Each is damaged, and the reader keeps it and says so. (Wine
// protects data with one key for every prefix, so another account's value
// cannot be made here; on Windows it fails as a changed one does.)
TEST(DataProtectionSealerTest, WhatItDidNotSealDoesNotOpen) {
  std::string changed = Sealed("secret");
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& sealed :
       std::vector<std::string>{changed, std::string("sealed:v2:AAAA"),
                                std::string("sealed:v1:AAAA"),
                                std::string(kWindowsSealMark) + "not base64!",
                                std::string(kWindowsSealMark)}) {
    std::string plain = "kept";
    const Status error = DataProtectionSealer().Unseal(sealed, &plain);
    ASSERT_TRUE(error) << sealed;
    EXPECT_EQ(error->kind, ErrorKind::kDamaged) << sealed;
    EXPECT_EQ(error->operation, Operation::kUnseal);
    EXPECT_EQ(plain, "kept");
    EXPECT_EQ(ui::ErrorText(*error),
              "Пароль зашифрован ключом другой учётной записи или повреждён.");
  }
}

}  // namespace
}  // namespace korvel::platform
