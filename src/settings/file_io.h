// Whole-file reading and replacing for the settings file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace korvel::settings {

platform::Status ReadWholeFile(const std::filesystem::path& path,
                               std::string* bytes);

// Writes a temporary file beside `path`, flushes it and renames it over the
// old file, keeping the old file's permissions: a failure leaves the old
// file as it was.
platform::Status ReplaceFile(const std::filesystem::path& path,
                             std::string_view bytes);

}  // namespace korvel::settings
