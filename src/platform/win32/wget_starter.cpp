// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/wget_starter.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/paths.h"
#include "platform/win32/wide_text.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;

// In the order they are looked for.
constexpr const wchar_t* kDownloaderExes[] = {L"wget.exe", L"wget2.exe"};

bool IsFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SearchPath() {
  // The first call counts the terminating NUL, the second does not, so the resize drops it. An
  // unset PATH gives 0 and an empty text.
  std::wstring value(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
  if (value.empty()) return value;
  value.resize(GetEnvironmentVariableW(L"PATH", value.data(),
                                       static_cast<DWORD>(value.size())));
  return value;
}

// A folder of PATH without its quotes; empty for one that is not absolute.
fs::path AbsoluteFolder(std::wstring_view entry) {
  std::wstring folder;
  for (const wchar_t c : entry) {
    if (c != L'"') folder += c;
  }
  fs::path path(folder);
  // "C:dl" and "\dl" hang on the current drive's folder or the current
  // drive: only a full path stands by itself.
  if (!path.has_root_name() || !path.has_root_directory()) return {};
  return path;
}

std::optional<fs::path> FindExeIn(const wchar_t* name,
                                  const fs::path& program_folder,
                                  std::wstring_view search_path) {
  if (program_folder.is_absolute() && IsFile(program_folder / name)) {
    return program_folder / name;
  }
  // Takes one entry per pass: of "bin;C:\tools" first "bin", which AbsoluteFolder turns into an
  // empty path and which is skipped, then "C:\tools". Without a further ";" `end` is npos, substr
  // takes the whole rest, and the loop stops after it.
  while (!search_path.empty()) {
    const std::size_t end = search_path.find(L';');
    const fs::path folder = AbsoluteFolder(search_path.substr(0, end));
    if (!folder.empty() && IsFile(folder / name)) return folder / name;
    if (end == std::wstring_view::npos) break;
    search_path.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// Reads what the child writes into the pipe until it closes its end, the
// limit is reached or the time is up.
std::string ReadUntilClosed(HANDLE pipe,
                            std::chrono::steady_clock::time_point end,
                            std::size_t limit) {
  std::string text;
  char buffer[4096];
  while (text.size() < limit && std::chrono::steady_clock::now() < end) {
    DWORD available = 0;
    // Peeking comes first because ReadFile on an empty pipe would block past the deadline while
    // the child stays silent. The peek fails once the pipe is drained and no write end is open,
    // which is the normal end of the output.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) break;
    if (available == 0) {
      Sleep(10);
      continue;
    }
    DWORD read = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer),
                  &read, nullptr) ||
        read == 0) {
      break;
    }
    text.append(buffer, read);
  }
  // The last read may overshoot the limit by up to a buffer less one byte, so the surplus is cut
  // here.
  return text.substr(0, std::min(text.size(), limit));
}

}  // namespace

std::optional<fs::path> FindWgetExeIn(const fs::path& program_folder,
                                      std::wstring_view search_path) {
  // The name counts before the place: a wget.exe in the last folder of PATH is taken over a
  // wget2.exe beside the program.
  for (const wchar_t* name : kDownloaderExes) {
    if (auto found = FindExeIn(name, program_folder, search_path)) {
      return found;
    }
  }
  return std::nullopt;
}

std::string VersionText(const fs::path& program) {
  constexpr std::size_t kLimit = 64 * 1024;
  constexpr auto kPatience = std::chrono::seconds(5);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return {};
  // Both pipe ends were created inheritable; the child needs only the write end, so the read end
  // is kept from it.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  // Stands in for standard input and standard error: the child reads end of file at once instead
  // of waiting for input, and its error output is dropped.
  const HANDLE nothing = CreateFileW(
      L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = write_end;
  startup.hStdError = nothing;
  // The quotes keep a path with spaces together as the first argument. The string is not const
  // because CreateProcessW may write into the command line buffer.
  std::wstring command_line = L"\"" + program.wstring() + L"\" --version";
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), command_line.data(),
                                      nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                      nullptr, nullptr, &startup, &process);
  // Must come before the reading: while this process holds a write end the pipe never counts as
  // closed, and ReadUntilClosed would wait out its five seconds even after the child has exited.
  CloseHandle(write_end);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  std::string text;
  if (started) {
    text = ReadUntilClosed(
        read_end, std::chrono::steady_clock::now() + kPatience, kLimit);
    // A program that still runs has said all it will.
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  return text;
}

std::optional<fs::path> FindWgetExe() {
  return FindWgetExeIn(ExecutableFolder(), SearchPath());
}

DownloaderFound ShellWgetStarter::Downloader() const {
  const auto wget = find_();
  if (!wget) return {};
  // File names on Windows ignore case, so "WGET2.EXE" counts as wget2 too.
  const bool wget2 = _wcsicmp(wget->filename().c_str(), L"wget2.exe") == 0;
  return detection_.Of(*wget, wget2 ? kWget2Name : kWgetName);
}

std::optional<WgetRefusal> ShellWgetStarter::Refusal(
    const DownloaderFound& downloader, const WgetArguments&) const {
  if (!downloader.found()) return WgetRefusal::kNoWget;
  return std::nullopt;
}

Status ShellWgetStarter::Start(const DownloaderFound& downloader,
                               const WgetArguments& arguments, ShowMode mode) {
  if (!downloader.found()) return NoSuchFile(Operation::kRun, "wget.exe");
  LaunchRequest request{Narrow(downloader.path.wstring()), {}, "", mode};
  for (const WgetArgument& argument : arguments) {
    request.arguments.push_back(argument.text);
  }
  if (!watch_) return launcher_.Launch(request);
  watch_->Start(request, MaskedUrl(arguments));
  return std::nullopt;
}

// The starter keeps a reference to the launcher, which must outlive it, but owns the notification
// area.
std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher) {
  return std::make_unique<ShellWgetStarter>(
      launcher, std::make_unique<ShellNotificationArea>());
}

}  // namespace korvel::platform
