// SPDX-License-Identifier: GPL-3.0-or-later
// The main window `Korvel`: its pages, controls, menu and hints, with the
// click rules attached. The option controls belong to its option set.
#pragma once

#include <functional>
#include <string_view>

#include "controls/form.h"
#include "core/option_set.h"

namespace korvel::ui {

// The open-file dialog's filter: one entry that matches every file.
inline constexpr std::string_view kOpenDialog1Filter = "Все файлы|*.*";

// What the window's buttons and menu items do beyond the window itself.
// An action left empty does nothing.
struct MainWindowActions {
  using Action = std::function<void()>;
  Action btn_StartClick;      // "Старт" and the bar above it
  Action btnInfoClick;        // "Смотреть лог" and the bar above it
  Action mnu_SaveOptClick;    // "Сохранить установки"
  Action mnu_IEaddClick;      // the three Integration items
  Action N1Click;             // "Инструкции"
  Action mnu_WgetClick;       // "Что такое WGet"
  Action Korvel1Click;        // "Страница программы"
  Action mnu_NetClick;        // "WGet в Интернете"
  Action mnu_RusDocNetClick;  // "Русская документация"
  Action N2Click;             // "Написать автору"
  Action mnu_AboutClick;      // "О программе"
  Action Button4Click;        // the folder chooser
  Action Button2Click;        // the URL-list file picker
  Action BitBtn1Click;        // paste the URL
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

  void SetActions(const MainWindowActions& actions);

  // Assigns the five two-line hints; runs each time the window is shown.
  void FormShow();
  // "По умолчанию": every switch back to its design-time state.
  void Button1Click();

 private:
  controls::Form form_;
  core::OptionSet options_;
};

}  // namespace korvel::ui
