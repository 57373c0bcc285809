// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "controls/control.h"
#include "ui/factory_defaults.h"
#include "ui/main_window_layout.h"

namespace korvel::ui {
namespace {

// Hints of two lines, assigned each time the window is shown.
constexpr std::string_view kProxyHint =
    "Отключение этого значка заставит WGet НИКОГДА\r\n"
    "не использовать прокси (НЕ рекомендуется).";

}  // namespace

// Members are built in the order the header declares them, and each step leans on the one before.
// The option set makes its controls on the form, the layout finds those by name and adds the rest,
// and the live inputs take references to both results. Moving a member in the header would hand a
// constructor something not yet built.
MainWindow::MainWindow()
    : form_("Korvel"),
      options_(form_),
      controls_(LayOutMainWindow(form_)),
      live_inputs_(options_, controls_) {
  // The handlers capture this, which stays good because the window can be neither copied nor
  // moved.
  form_.SetOnShow([this] { FormShow(); });
  controls_.reset.SetOnClick([this] { ResetToFactoryDefaults(); });
  // The element type is spelled out because two of these are buttons and one is a menu item, so
  // their pointers have no single type to deduce.
  for (controls::Control* close : std::initializer_list<controls::Control*>{
           &controls_.close_bar, &controls_.close, &controls_.menu.exit}) {
    close->SetOnClick([this] { form_.Close(); });
  }
}

void MainWindow::FormShow() {
  // The check box and the label under it share one text, so pointing at either explains the proxy
  // option.
  const std::pair<controls::Control*, std::string_view> hints[] = {
      {&options_.save_log,
       "Используйте для определения причины отказа закачки.\r\n"
       "Информация в окне WGet отображаться не будет."},
      {&options_.absolute_links_convert,
       "После выгрузки все абсолютные ссылки на выгруженные\r\n"
       "файлы конвертируются в локальные."},
      {&options_.user_quote,
       "Квота работает только при рекурсивной выгрузке (каталоги).\r\n"
       "Не действует на единичные файлы."},
      {&options_.def_proxy, kProxyHint},
      {&controls_.proxy_default_label, kProxyHint},
  };
  for (const auto& [control, hint] : hints) {
    control->SetHint(std::string(hint));
  }
}

void MainWindow::ResetToFactoryDefaults() {
  // The qualifier is needed: without it the name finds this member, which takes no arguments, and
  // the call does not compile.
  ui::ResetToFactoryDefaults(options_, controls_);
}

// Which control runs which action, under the names of the designer's
// handlers.
void MainWindow::SetActions(const MainWindowActions& actions) {
  const MainWindowMenu& menu = controls_.menu;
  // The table points at the caller's actions and lasts only for this call. A button and its bar
  // name the same action, so both do the same thing. The reset and close controls are absent
  // because the constructor has already wired them.
  const std::pair<controls::Control*, const MainWindowActions::Action*>
      wiring[] = {
          // btn_StartClick
          {&controls_.start, &actions.start},
          {&controls_.start_bar, &actions.start},
          // btnInfoClick
          {&controls_.view_log, &actions.view_log},
          {&controls_.view_log_bar, &actions.view_log},
          // mnu_SaveOptClick
          {&menu.save_settings, &actions.save_settings},
          // mnu_IEaddClick
          {&menu.add_to_browser_menu, &actions.show_integration_notice},
          {&menu.run_from_browser_hidden, &actions.show_integration_notice},
          {&menu.remove_from_browser_menu, &actions.show_integration_notice},
          // N1Click, mnu_WgetClick
          {&menu.instructions, &actions.open_instructions},
          {&menu.what_is_wget, &actions.open_wget_help},
          // Korvel1Click, mnu_NetClick, mnu_RusDocNetClick, N2Click
          {&menu.home_page, &actions.open_home_page},
          {&menu.wget_on_the_web, &actions.open_wget_page},
          {&menu.russian_docs, &actions.open_russian_docs},
          {&menu.write_to_author, &actions.write_to_author},
          // mnu_AboutClick
          {&menu.about, &actions.show_about},
          // Button4Click, Button2Click, BitBtn1Click
          {&controls_.choose_folder, &actions.choose_folder},
          {&controls_.choose_url_list_file, &actions.choose_url_list_file},
          {&controls_.paste_url, &actions.paste_url},
          // mnu_CopyCommandClick
          {&controls_.copy_command, &actions.copy_command},
      };
  for (const auto& [control, action] : wiring) control->SetOnClick(*action);
}

}  // namespace korvel::ui
