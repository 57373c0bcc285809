// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/downloader_detection.h"

#include <system_error>
#include <utility>

namespace korvel::platform {

namespace fs = std::filesystem;

std::optional<DownloaderDetection::Identity> DownloaderDetection::IdentityOf(
    const fs::path& program) {
  std::error_code error;
  // A link that another program is put behind (an alternative switched)
  // shows in the file it leads to.
  Identity identity;
  identity.program = program;
  identity.file = fs::canonical(program, error);
  if (error) return std::nullopt;
  identity.size = fs::file_size(identity.file, error);
  if (error) return std::nullopt;
  identity.written = fs::last_write_time(identity.file, error);
  if (error) return std::nullopt;
  return identity;
}

DownloaderFound DownloaderDetection::Of(const fs::path& program,
                                        std::string_view name) {
  auto identity = IdentityOf(program);
  if (!asked_ || !identity || asked_->identity != identity ||
      asked_->downloader.name != name) {
    asked_ =
        Asked{std::move(identity),
              {DownloaderOfVersion(ask_(program)), std::string(name), program}};
  }
  return asked_->downloader;
}

}  // namespace korvel::platform
