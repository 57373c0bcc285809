// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a wget.exe as korvel.exe starts it, for the scripts that test the
// wget.exe the packages carry: the option set of a case from the table
// below, composed into the parameter text, handed to the program on its
// command line. Prints the parameter text, waits for wget.exe and ends with
// its exit code.
//   wget_exe_run WGET_EXE CASE URL FOLDER [LOGIN PASSWORD]
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/form.h"
#include "core/compose.h"
#include "core/option_set.h"
#include "platform/win32/wide_text.h"

namespace {

using korvel::core::OptionValues;

struct Case {
  std::string_view name;
  // The arguments after FOLDER: the login of the case that needs one.
  std::function<void(OptionValues&, const std::vector<std::string>& login)> set;
};

// Each case changes the design-time options as a user does on the pages.
const Case kCases[] = {
    {"file", [](OptionValues&, const auto&) {}},
    {"recursive",
     [](OptionValues& o, const auto&) {
       o.downfile = false;
       o.downdir = true;  // «Папку», into subfolders by default
       o.no_local_subdirs = false;  // the server's folders kept
       o.no_sitename_dirs = true;   // but not its name
       o.only_types = true;
       o.only_types_available = true;
       o.string_only_types = "txt";
     }},
    {"login",
     [](OptionValues& o, const auto& login) {
       o.enable_http_passw = true;
       o.http_login = login[0];
       o.http_passw = login[1];
     }},
    {"continue", [](OptionValues& o, const auto&) { o.continue_exist = true; }},
    {"log",
     [](OptionValues& o, const auto&) {
       o.save_log = true;
       o.log_dir = korvel::core::LogDir::kDownloadDir;
     }},
};

int Run(const std::wstring& command_line) {
  std::wstring line = command_line;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "cannot start: error %lu\n", GetLastError());
    return 126;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The arguments as the program keeps its texts: in UTF-8.
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i)
    args.push_back(korvel::platform::Narrow(argv[i]));
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr,
                 "usage: wget_exe_run WGET_EXE CASE URL FOLDER "
                 "[LOGIN PASSWORD]\n");
    return 2;
  }
  for (const Case& c : kCases) {
    if (c.name != args[2]) continue;
    korvel::controls::Form window("Korvel");
    const korvel::core::OptionSet options(window);
    OptionValues values = options.Snapshot();
    values.url = args[3];
    values.download_folder = args[4];
    c.set(values, {args.begin() + 5, args.end()});
    const std::string text =
        korvel::platform::ParameterText(korvel::core::ComposeArguments(values));
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    return Run(L"\"" + std::wstring(argv[1]) + L"\" " +
               korvel::platform::Widen(text));
  }
  std::fprintf(stderr, "no case %s\n", args[2].c_str());
  return 2;
}
