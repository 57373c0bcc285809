// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows asks about the program's files (compare paths.h).
#pragma once

#include <filesystem>
#include <functional>

namespace korvel::platform {

// Whether the files go beside the executable: when one of them is there
// already, else when the folder can be written (asked only then).
bool FilesBelongBeside(const std::filesystem::path& executable_folder,
                       const std::function<bool()>& folder_can_be_written);

}  // namespace korvel::platform
