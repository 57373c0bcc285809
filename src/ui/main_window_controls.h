// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls that are no option, by what they are for. The
// options have theirs in core::OptionSet. Each is bound once, by its
// designer name, where the window is laid out.
#pragma once

#include "controls/control.h"
#include "controls/notebook.h"

namespace korvel::ui {

struct MainWindowMenu {
  controls::MenuItem& save_settings;             // mnu_SaveOpt
  controls::MenuItem& exit;                      // mnu_Exit
  controls::MenuItem& add_to_browser_menu;       // mnu_IEadd
  controls::MenuItem& run_from_browser_hidden;   // mnu_HideContext
  controls::MenuItem& remove_from_browser_menu;  // mnu_IEremove
  controls::MenuItem& instructions;              // N1
  controls::MenuItem& what_is_wget;              // mnu_Wget
  controls::MenuItem& home_page;                 // Korvel1
  controls::MenuItem& wget_on_the_web;           // mnu_Net
  controls::MenuItem& russian_docs;              // mnu_RusDocNet
  controls::MenuItem& write_to_author;           // N2
  controls::MenuItem& about;                     // mnu_About
};

struct MainWindowControls {
  controls::TabbedNotebook& pages;  // TabbedNotebook1
  controls::Label& depth_label;  // Label3 "Уровень вложенности "
  controls::Label& proxy_default_label;    // Label4 "по умолчанию"
  controls::Label& command_log_label;      // Label5 "комм. строку"
  controls::Button& reset;                 // Button1 "По умолчанию"
  controls::Button& choose_folder;         // Button4 "..."
  controls::Button& choose_url_list_file;  // Button2 "..."
  controls::Button& paste_url;             // BitBtn1
  // The three flat buttons at the bottom and the bars above them, which
  // take the focus in their place.
  controls::Button& start;         // SpeedButton1 "Старт"
  controls::Button& view_log;      // SpeedButton2 "Смотреть лог"
  controls::Button& close;         // SpeedButton3 "Закрыть"
  controls::Button& start_bar;     // btn_Start
  controls::Button& view_log_bar;  // btnInfo
  controls::Button& close_bar;     // btnToTray
  // The menu of a right click on "Старт" and on its bar.
  controls::PopupMenu& start_menu;   // StartPopupMenu
  controls::MenuItem& copy_command;  // mnu_CopyCommand
  MainWindowMenu menu;
};

}  // namespace korvel::ui
