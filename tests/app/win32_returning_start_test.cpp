// SPDX-License-Identifier: GPL-3.0-or-later
// korvel.exe itself after a returning user's start-up, seen from outside:
// a copy beside its korvel.ini in a folder of the test's, with both
// passwords stored sealed. Until a password is needed the system's data
// protection (crypt32.dll) stays unloaded, and closing writes the sealed
// values back byte for byte.
#include <windows.h>

#include <tlhelp32.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/seal.h"
#include "test_support.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// The names of the libraries the process has loaded, in lower case.
std::vector<std::wstring> LoadedModules(DWORD process) {
  std::vector<std::wstring> names;
  const HANDLE snapshot = CreateToolhelp32Snapshot(
      TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, process);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL more = Module32FirstW(snapshot, &module); more;
       more = Module32NextW(snapshot, &module)) {
    std::wstring name = module.szModule;
    std::ranges::transform(name, name.begin(), std::towlower);
    names.push_back(name);
  }
  CloseHandle(snapshot);
  return names;
}

// The process's shown main window, once its start-up is done.
HWND ShownWindowOf(DWORD process) {
  struct Search {
    DWORD process;
    HWND found = nullptr;
  } search{process};
  for (int tries = 0; tries < 300 && !search.found; ++tries) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto& wanted = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t caption[64] = L"";
          GetWindowTextW(window, caption, 64);
          if (owner == wanted.process && IsWindowVisible(window) &&
              std::wstring_view(caption).starts_with(L"Korvel v.")) {
            wanted.found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  return search.found;
}

TEST(WinReturningStartTest, LoadsNoDataProtectionAndWritesThePasswordsBack) {
  testing::TempDir folder;
  const fs::path program = folder / "korvel.exe";
  fs::copy_file(KORVEL_EXE, program);
  // Sealed here, in the test's process, for this account.
  const platform::DataProtectionSealer sealer;
  std::string http;
  std::string proxy;
  ASSERT_EQ(sealer.Seal("s3cret http", &http), std::nullopt);
  ASSERT_EQ(sealer.Seal("s3cret proxy", &proxy), std::nullopt);
  const std::string stored =
      "\r\nhttp_passw=" + http + "\r\nproxy_passw=" + proxy + "\r\n";
  WriteFile(folder / "korvel.ini", "enable_http_passw=1" + stored);

  std::wstring command = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr,
                             FALSE, 0, nullptr, folder.path().c_str(), &startup,
                             &started));
  const HWND window = ShownWindowOf(started.dwProcessId);
  ASSERT_NE(window, nullptr);
  WaitForInputIdle(started.hProcess, 10000);

  const auto modules = LoadedModules(started.dwProcessId);
  EXPECT_THAT(modules, ::testing::Contains(L"user32.dll"))
      << "the module list is read";
  EXPECT_THAT(modules, ::testing::Not(::testing::Contains(L"crypt32.dll")));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(started.hProcess, 20000), WAIT_OBJECT_0);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  const std::string written = ReadFile(folder / "korvel.ini");
  EXPECT_NE(written.find("; Configuration File"), std::string::npos);
  EXPECT_NE(written.find(stored), std::string::npos) << written;
}

}  // namespace
}  // namespace korvel
