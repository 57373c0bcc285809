// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the settings reader and writer meet it, and a plain
// description of its state to compare before and after.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "controls/form.h"
#include "ui/main_window.h"
#include "ui/read_settings.h"

namespace korvel::settings {

// The real main window, with its click rules attached.
using TestWindow = ui::MainWindow;

// Each control's name with its state (checked, text, enabled, colour), and
// the window's own hint switch and position under "(window)".
using WindowState = std::map<std::string, std::string>;
WindowState StateOf(const controls::Form& form);

// The names whose state differs between two descriptions.
std::map<std::string, std::pair<std::string, std::string>> Differences(
    const WindowState& before, const WindowState& after);

// A file under tests/settings/fixtures, in the system's encoding of text
// files.
std::filesystem::path Fixture(const std::string& name);

}  // namespace korvel::settings
