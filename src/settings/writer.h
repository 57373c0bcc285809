// SPDX-License-Identifier: GPL-3.0-or-later
// Writing korvel.ini from the main window as it is: the whole file is
// replaced, so that a failed write leaves the previous file as it was.
#pragma once

#include <filesystem>

#include "core/option_set.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/seal.h"
#include "settings/format.h"

namespace korvel::settings {

// Seals the two passwords, formats the file and replaces the one at `path`,
// making its missing folders. A kept password whose field is unchanged is
// written as it was stored. When the passwords cannot be sealed nothing is
// written: a password never stands in the file in the clear, and the stored
// one is not lost: the error is then the sealer's. A failed write leaves
// the old file as it was.
platform::Status WriteSettings(const core::OptionSet& options,
                               const std::filesystem::path& path,
                               const platform::Sealer& sealer,
                               const platform::Files& files = {},
                               const KeptPasswords& kept = {});

}  // namespace korvel::settings
