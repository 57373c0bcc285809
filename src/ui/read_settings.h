// SPDX-License-Identifier: GPL-3.0-or-later
// korvel.ini read into the main window: the reader sets the fields, and
// after each flag or choice line the window adds what the line turns on and
// off (LiveInputs::AfterSettingsLine).
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/files.h"
#include "settings/reader.h"
#include "ui/main_window.h"

namespace korvel::ui {

settings::ReadResult ReadSettings(MainWindow& window,
                                  const std::filesystem::path& path,
                                  const platform::Files& files = {});

settings::ReadResult ApplySettings(MainWindow& window, std::string_view bytes);

}  // namespace korvel::ui
