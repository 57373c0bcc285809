// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' helpers that differ on Windows.
#include <windows.h>

#include <random>
#include <stdexcept>

#include "platform/win32/seal.h"
#include "platform/win32/text_files.h"
#include "platform/win32/wide_text.h"
#include "test_support.h"

namespace korvel::testing {
namespace fs = std::filesystem;

// Gives the tests temporary folders, text files in the system's form and environment variables
// that last for a scope. TempDir draws random names until one can be created and throws after 100
// failures. WriteSystemText() and ReadSystemText() convert in opposite directions, so text has to
// pass through both to come back unchanged.
TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() /
                               (L"korvel-test-" + std::to_wstring(random()));
    // Creation fails when the name is taken, so success means a new folder.
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

fs::path SystemTextCopy(const fs::path& fixture) {
  // One folder serves every call, so fixtures with the same file name share one path.
  static const TempDir copies;
  const fs::path copy = copies.path() / fixture.filename();
  WriteSystemText(copy, ReadFile(fixture));
  return copy;
}

TestSealer::TestSealer(const fs::path&)
    : sealer_(std::make_unique<platform::DataProtectionSealer>()) {}

std::string ReadSystemText(const fs::path& path) {
  return platform::TextOfFile(ReadFile(path));
}

void WriteSystemText(const fs::path& path, const std::string& text) {
  WriteFile(path, platform::FileOfText(text));
}

// The system's environment, which GetEnvironmentVariableW reads and the
// programs the test starts inherit.
ScopedEnvironment::ScopedEnvironment(std::string name,
                                     const std::optional<std::string>& value)
    : name_(std::move(name)) {
  const std::wstring wide_name = platform::Widen(name_);
  // The first size counts the terminating null, the second does not: "abc" gives 4, then 3. Zero
  // leaves previous_ empty, and the destructor then removes the variable.
  if (const DWORD size =
          GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0)) {
    std::wstring previous(size, L'\0');
    previous.resize(
        GetEnvironmentVariableW(wide_name.c_str(), previous.data(), size));
    previous_ = platform::Narrow(previous);
  }
  SetEnvironmentVariableW(wide_name.c_str(),
                          value ? platform::Widen(*value).c_str() : nullptr);
}

ScopedEnvironment::~ScopedEnvironment() {
  SetEnvironmentVariableW(
      platform::Widen(name_).c_str(),
      previous_ ? platform::Widen(*previous_).c_str() : nullptr);
}

}  // namespace korvel::testing
