// SPDX-License-Identifier: GPL-3.0-or-later
// Functions of system libraries loaded on first use: only from the system's
// own folder, so that a library of the same name planted beside the program
// is never loaded in its place.
#include "platform/win32/system_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace korvel::platform {
namespace {

std::filesystem::path ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return path;
}

TEST(SystemFunctionTest, FindsAFunctionOfASystemLibrary) {
  const auto tick_count = SystemFunction<decltype(&GetTickCount64)>(
      L"kernel32.dll", "GetTickCount64");
  ASSERT_NE(tick_count, nullptr);
  EXPECT_GT(tick_count(), 0u);
}

TEST(SystemFunctionTest, AMissingFunctionOrLibraryIsNoneWithTheReason) {
  using Function = decltype(&GetTickCount64);
  EXPECT_EQ(SystemFunction<Function>(L"kernel32.dll", "NoSuchFunction"),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(SystemFunction<Function>(L"no-such-library.dll", "Function"),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(SystemFunctionTest, ALibraryBesideTheProgramIsNotLoaded) {
  // A loadable image beside the program, under a library's name.
  const std::wstring name = L"korvel-planted.dll";
  const std::filesystem::path planted = ThisProgram().parent_path() / name;
  std::filesystem::copy_file(ThisProgram(), planted,
                             std::filesystem::copy_options::overwrite_existing);
  const HMODULE found = LoadLibraryExW(name.c_str(), nullptr,
                                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  ASSERT_NE(found, nullptr) << "the planted library cannot be loaded at all";
  FreeLibrary(found);

  EXPECT_EQ(SystemFunction<FARPROC>(name.c_str(), "main"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  std::filesystem::remove(planted);
}

// After the program's first call, a library loaded by its name comes from
// the system's folder only: not from the current folder, where downloads
// land, nor from the program's. Before it, the current folder's is loaded.
TEST(SystemFunctionTest, LibrariesComeFromTheSystemFolderOnly) {
  const testing::TempDir work;
  const testing::CurrentDirectory in_work(work.path());
  const std::wstring name = L"korvel-planted-here.dll";
  const std::filesystem::path here = work.path() / name;
  const std::filesystem::path beside = ThisProgram().parent_path() / name;
  for (const auto& planted : {here, beside}) {
    std::filesystem::copy_file(
        ThisProgram(), planted,
        std::filesystem::copy_options::overwrite_existing);
  }
  const HMODULE before = LoadLibraryW(name.c_str());
  ASSERT_NE(before, nullptr) << "the planted library cannot be loaded at all";
  FreeLibrary(before);

  LoadLibrariesFromTheSystemFolderOnly();
  EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
  const HMODULE system = LoadLibraryW(L"version.dll");
  EXPECT_NE(system, nullptr);
  FreeLibrary(system);
  for (const auto& planted : {here, beside}) {
    std::filesystem::remove(planted);
  }
}

}  // namespace
}  // namespace korvel::platform
