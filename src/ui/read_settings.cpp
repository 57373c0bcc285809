// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read_settings.h"

namespace korvel::ui {
namespace {

// The callback keeps a reference to the window, so it must not be called after the window is gone.
// Both functions below hand it to the settings reader along with the same window's options.
settings::LineApplied EffectsOn(MainWindow& window) {
  return [&window](core::Field field, bool on) {
    window.live_inputs().AfterSettingsLine(field, on);
  };
}

}  // namespace

settings::ReadResult ReadSettings(MainWindow& window,
                                  const std::filesystem::path& path,
                                  const platform::Files& files) {
  return settings::ReadSettings(path, window.options(), EffectsOn(window),
                                files);
}

settings::ReadResult ApplySettings(MainWindow& window, std::string_view bytes) {
  return settings::ApplySettings(bytes, window.options(), EffectsOn(window));
}

}  // namespace korvel::ui
