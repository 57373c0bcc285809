// SPDX-License-Identifier: GPL-3.0-or-later
// Reading korvel.ini into the main window: every known key line sets its
// field through the control, so check boxes and radio buttons run their click
// rules exactly as a user's click does; bad lines are passed over in silence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "core/option_set.h"
#include "platform/error.h"
#include "platform/files.h"
#include "settings/format.h"

namespace korvel::settings {

struct ReadResult {
  // `num_of_saved_links` modulo 65536, unclamped; 0 when the file holds no
  // valid one. Start-up raises a limit below 5 to 25.
  std::uint16_t url_history_limit = 0;
  // The passwords stored sealed, as they stand: reading unseals nothing,
  // and their fields keep what they showed (HeldPasswords unseals them
  // when they are needed). A later plain value of the same key wins.
  StoredPasswords sealed_passwords;
  // The file exists but could not be read. It is read whole before any
  // line is applied, so then nothing of it has been applied.
  platform::Status error;
};

// Told of each flag or choice line applied, in the order of the file, once
// its field is set and the field's click rule has run: the field and the
// state the line asked for, whether or not the state changed.
using LineApplied = std::function<void(core::Field field, bool on)>;

// Applies the bytes of a settings file to the window's options, the
// window's position among them.
ReadResult ApplySettings(std::string_view bytes, core::OptionSet& options,
                         const LineApplied& applied = {});

// Reads the file at `path` and applies it. No file there (a folder, a FIFO
// or a device of that name included) changes nothing and reports nothing.
ReadResult ReadSettings(const std::filesystem::path& path,
                        core::OptionSet& options,
                        const LineApplied& applied = {},
                        const platform::Files& files = {});

}  // namespace korvel::settings
