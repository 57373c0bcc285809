// SPDX-License-Identifier: GPL-3.0-or-later
// A folder for korvel.ini and the system's sealer with a key of its own,
// for the writer's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/seal.h"
#include "settings/held_passwords.h"
#include "settings/reader.h"
#include "settings/writer.h"
#include "test_support.h"
#include "test_window.h"

namespace korvel::settings {

// The mark of the running system's sealer.
#ifdef _WIN32
inline constexpr std::string_view kSystemSealMark = platform::kWindowsSealMark;
#else
inline constexpr std::string_view kSystemSealMark = platform::kSealMark;
#endif

// The sealed password values differ at every write; everything else is
// compared byte for byte.
inline std::string MaskSealed(const std::string& bytes) {
  std::string masked;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line, '\n');) {
    for (const std::string key : {"http_passw=", "proxy_passw="}) {
      if (line.starts_with(key) &&
          platform::IsSealed(std::string_view(line).substr(key.size()))) {
        line = key + "<sealed>\r";
      }
    }
    masked += line + "\n";
  }
  return masked;
}

class WriterTest : public ::testing::Test {
 protected:
  // The text written, as the system's text files hold it.
  std::string Write(TestWindow& window) {
    EXPECT_EQ(WriteSettings(window.options(), ini_, sealer_), std::nullopt);
    return testing::ReadSystemText(ini_);
  }
  // Reads the file into the window and has `held` unseal both passwords, as
  // a Start that needs them does; what could not be unsealed.
  std::optional<UnsealFailure> ReadAndUnseal(TestWindow& window,
                                             HeldPasswords& held) {
    const ReadResult read = ui::ReadSettings(window, ini_);
    EXPECT_EQ(read.error, std::nullopt);
    held.Hold(read.sealed_passwords);
    const core::Field both[] = {core::Field::http_passw,
                                core::Field::proxy_passw};
    return held.Unseal(both);
  }
  std::optional<UnsealFailure> ReadAndUnseal(TestWindow& window,
                                             const platform::Sealer& sealer) {
    HeldPasswords held(window.options(), sealer);
    return ReadAndUnseal(window, held);
  }

  testing::TempDir folder_;
  testing::TempDir keys_;
  testing::TestSealer sealer_{keys_ / "korvel" / "seal.key"};
  std::filesystem::path ini_ = folder_ / "korvel.ini";
};

}  // namespace korvel::settings
