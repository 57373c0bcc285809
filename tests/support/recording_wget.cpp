// SPDX-License-Identifier: GPL-3.0-or-later
// A wget.exe that records how it was started and ends: it appends to
// wget-runs.txt beside itself, in UTF-8, one run as three lines (its
// command line as the system gave it, its working folder, the show code it
// was asked for) and a line "--"; and to wget-argv.txt beside it its
// arguments as wget's own main receives them, in the ANSI code page, one a
// line, and a line "--". Then it waits KORVEL_WGET_RUNS_MS milliseconds and
// ends with the status KORVEL_WGET_EXITS, when the environment it was
// started with sets them. The tests start it through the shell in wget's
// place. Asked for its version alone, as Korvel asks which downloader it
// is, it records nothing of that but a line in wget-asked.txt beside it
// (which says when it had a console window), and answers with
// wget-version.txt beside it, else as GNU Wget 1.21.3.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr,
                                         0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring RecordPath(const wchar_t* name) {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(),
                                 static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

// Runs that end at once may overlap: the file is opened for appending
// only, which the system keeps whole per write.
bool Append(const wchar_t* name, const std::string& record) {
  const HANDLE file = CreateFileW(RecordPath(name).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written,
            nullptr);
  CloseHandle(file);
  return true;
}

// A number from the environment, or the fallback.
unsigned long EnvironmentNumber(const wchar_t* name, unsigned long fallback) {
  wchar_t value[32];
  const DWORD length = GetEnvironmentVariableW(name, value, 32);
  if (length == 0 || length >= 32) return fallback;
  return std::wcstoul(value, nullptr, 10);
}

// What it prints for --version.
std::string VersionAnswer() {
  std::ifstream answer(std::filesystem::path(RecordPath(L"wget-version.txt")),
                       std::ios::binary);
  if (!answer) return "GNU Wget 1.21.3 built on mingw32.\n";
  return {std::istreambuf_iterator<char>(answer), {}};
}

}  // namespace

// An ANSI main, as wget's own: its arguments are the command line in the
// ANSI code page.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    const bool in_console = GetConsoleWindow() != nullptr;
    if (!Append(L"wget-asked.txt",
                in_console ? "--version in a console\r\n" : "--version\r\n")) {
      return 1;
    }
    const std::string answer = VersionAnswer();
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    return 0;
  }
  std::string arguments;
  for (int i = 1; i < argc; ++i) arguments += std::string(argv[i]) + "\r\n";
  if (!Append(L"wget-argv.txt", arguments + "--\r\n")) return 1;

  std::wstring folder(32768, L'\0');
  folder.resize(
      GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  const int show =
      (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  const std::string record = Utf8(GetCommandLineW()) + "\r\n" + Utf8(folder) +
                             "\r\n" + std::to_string(show) + "\r\n--\r\n";
  if (!Append(L"wget-runs.txt", record)) return 1;
  Sleep(EnvironmentNumber(L"KORVEL_WGET_RUNS_MS", 0));
  return static_cast<int>(EnvironmentNumber(L"KORVEL_WGET_EXITS", 0));
}
