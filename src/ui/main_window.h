// SPDX-License-Identifier: GPL-3.0-or-later
// The main window `Korvel`: its pages, controls, menu and hints, with the
// click rules attached. The option controls belong to its option set.
#pragma once

#include <functional>
#include <string_view>

#include "controls/form.h"
#include "core/option_set.h"
#include "ui/live_inputs.h"
#include "ui/main_window_controls.h"

namespace korvel::ui {

// The open-file dialog's filter: one entry that matches every file.
inline constexpr std::string_view kOpenDialog1Filter = "Все файлы|*.*";

// What the window's buttons and menu items do beyond the window itself,
// with the designer's names of their handlers. An action left empty does
// nothing.
struct MainWindowActions {
  using Action = std::function<void()>;
  Action start;          // btn_StartClick: "Старт" and its bar
  Action view_log;       // btnInfoClick: "Смотреть лог" and its bar
  Action save_settings;  // mnu_SaveOptClick
  Action show_integration_notice;  // mnu_IEaddClick: the Integration items
  Action open_instructions;        // N1Click
  Action open_wget_help;           // mnu_WgetClick
  Action open_home_page;           // Korvel1Click
  Action open_wget_page;           // mnu_NetClick
  Action open_russian_docs;        // mnu_RusDocNetClick
  Action write_to_author;          // N2Click
  Action show_about;               // mnu_AboutClick
  Action choose_folder;            // Button4Click
  Action choose_url_list_file;     // Button2Click
  Action paste_url;                // BitBtn1Click
  Action copy_command;             // mnu_CopyCommandClick
};

class MainWindow {
 public:
  // The window in its design-time state with the click rules attached; no
  // rule has run.
  MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  controls::Form& form() { return form_; }
  core::OptionSet& options() { return options_; }
  const MainWindowControls& window_controls() const { return controls_; }
  LiveInputs& live_inputs() { return live_inputs_; }

  void SetActions(const MainWindowActions& actions);

  // Assigns the five two-line hints; runs each time the window is shown.
  void FormShow();
  // "По умолчанию" (Button1Click): every switch back to its design-time
  // state.
  void ResetToFactoryDefaults();

 private:
  controls::Form form_;
  core::OptionSet options_;
  MainWindowControls controls_;
  LiveInputs live_inputs_;
};

}  // namespace korvel::ui
