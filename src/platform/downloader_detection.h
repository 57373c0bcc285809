// SPDX-License-Identifier: GPL-3.0-or-later
// Which downloader a program found is, from what it prints for --version:
// asked once, and again only when the program found is another file or
// the file has changed since (its size or its time of writing). The asking
// itself is each system's own (VersionText).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/downloader.h"

namespace korvel::platform {

// What a program prints on its standard output for --version; nothing when
// it cannot be run.
using VersionAsker = std::function<std::string(const std::filesystem::path&)>;

class DownloaderDetection {
 public:
  explicit DownloaderDetection(VersionAsker ask) : ask_(std::move(ask)) {}

  // The downloader the program is, known by the name (kWgetName,
  // kWget2Name) it was found by, with the program's path.
  DownloaderFound Of(const std::filesystem::path& program,
                     std::string_view name);

 private:
  // What tells one program file from another: the path it was found by,
  // the file that path leads to, its size and its time of writing.
  struct Identity {
    std::filesystem::path program;
    std::filesystem::path file;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;

    friend bool operator==(const Identity&, const Identity&) = default;
  };
  // None when the file cannot be read: the program is then asked each time.
  static std::optional<Identity> IdentityOf(
      const std::filesystem::path& program);

  struct Asked {
    std::optional<Identity> identity;
    DownloaderFound downloader;
  };

  VersionAsker ask_;
  std::optional<Asked> asked_;
};

}  // namespace korvel::platform
