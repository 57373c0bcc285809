// SPDX-License-Identifier: GPL-3.0-or-later
// Starting wget on Windows: the shell runs wget.exe, found by its full path,
// with the parameter text in the current folder, in its own console window,
// shown normally or minimized without taking the focus. The passwords stay
// in the parameter text: on Windows only the same user and the
// administrators may read another process's command line. Started with a
// watch, the process is followed until it ends, and a notification tells
// how it ended (win32_download_watch.h). Which downloader the program is,
// GNU Wget 1.x or Wget2, its own --version tells (DownloaderDetection).
// Windows only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/downloader_detection.h"
#include "platform/wget_starter.h"
#include "platform/win32/download_watch.h"

namespace korvel::platform {

// wget.exe as Korvel starts it: beside korvel.exe, else in the first folder
// of PATH that holds it, as a full path. Never in the current folder, which
// is where downloads land, and never under another extension (wget.com,
// wget.bat), so that nothing a download leaves there can take its place.
// Where there is no wget.exe, wget2.exe the same way. No value when there is
// neither.
std::optional<std::filesystem::path> FindWgetExe();

// The same for the program's folder and a value of PATH: folders separated
// by ";", each perhaps in double quotes. A relative folder (".", "bin")
// would be one in the current folder and is passed over.
std::optional<std::filesystem::path> FindWgetExeIn(
    const std::filesystem::path& program_folder, std::wstring_view search_path);

using WgetExeFinder = std::function<std::optional<std::filesystem::path>()>;

// What the program prints on its standard output for --version (at most
// 64 KiB, within a few seconds), run with no console window; nothing when
// it cannot be run.
std::string VersionText(const std::filesystem::path& program);

class ShellWgetStarter final : public WgetStarter {
 public:
  // Without a watch, through the launcher, unfollowed.
  explicit ShellWgetStarter(ProcessLauncher& launcher,
                            WgetExeFinder find = FindWgetExe,
                            VersionAsker ask = &VersionText)
      : launcher_(launcher),
        find_(std::move(find)),
        detection_(std::move(ask)) {}
  // Through the shell, each process followed until it ends, and how it
  // ended shown in the area.
  ShellWgetStarter(ProcessLauncher& launcher,
                   std::unique_ptr<NotificationArea> area,
                   WgetExeFinder find = FindWgetExe)
      : launcher_(launcher),
        find_(std::move(find)),
        detection_(&VersionText),
        area_(std::move(area)),
        watch_(std::make_unique<DownloadWatch>(*area_)) {}

  // The program FindWgetExe finds, and which downloader it is, named "wget"
  // or "wget2" as its file is.
  DownloaderFound Downloader() const override;
  // No wget.exe where FindWgetExe looks.
  std::optional<WgetRefusal> Refusal(const DownloaderFound& downloader,
                                     const WgetArguments&) const override;
  // The program found, by its full path.
  Status Start(const DownloaderFound& downloader,
               const WgetArguments& arguments, ShowMode mode) override;
  // Nothing is ever handed over outside the command line.
  void ClearLeftovers() override {}

 private:
  ProcessLauncher& launcher_;
  WgetExeFinder find_;
  mutable DownloaderDetection detection_;
  std::unique_ptr<NotificationArea> area_;
  std::unique_ptr<DownloadWatch> watch_;  // goes before the area it shows in
};

}  // namespace korvel::platform
