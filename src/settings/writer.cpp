// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/writer.h"

#include <string>

#include "settings/format.h"

namespace korvel::settings {
namespace {

// An empty password is stored empty, and needs no key; a kept one whose
// field is unchanged is stored as it was.
platform::Status SealPassword(const platform::Sealer& sealer,
                              const std::string& plain,
                              const std::optional<KeptPassword>& kept,
                              std::string* sealed) {
  // Tested before the empty case: a kept password whose field_text is empty keeps its sealed form
  // while the field stays empty. With the two tests swapped, it would be cleared.
  if (kept && kept->field_text == plain) {
    *sealed = kept->sealed;
    return std::nullopt;
  }
  if (plain.empty()) {
    sealed->clear();
    return std::nullopt;
  }
  return sealer.Seal(plain, sealed);
}

}  // namespace

platform::Status WriteSettings(const core::OptionSet& options,
                               const std::filesystem::path& path,
                               const platform::Sealer& sealer,
                               const platform::Files& files,
                               const KeptPasswords& kept) {
  // One snapshot supplies both the passwords and the formatted values, so the file describes a
  // single state of the window.
  const core::OptionValues values = options.Snapshot();
  SealedPasswords passwords;
  // A Status that holds an error tests true. Both sealings must stay ahead of WriteWhole, so that
  // a failure on either returns before the file is touched.
  if (platform::Status failed = SealPassword(
          sealer, values.http_passw, kept.http_passw, &passwords.http_passw)) {
    return failed;
  }
  if (platform::Status failed =
          SealPassword(sealer, values.proxy_passw, kept.proxy_passw,
                       &passwords.proxy_passw)) {
    return failed;
  }
  return files.WriteWhole(path, FormatSettings(values, passwords),
                          platform::MissingFolders::kCreate);
}

}  // namespace korvel::settings
