// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <string>
#include <utility>

#include "controls/control.h"
#include "ui/factory_defaults.h"
#include "ui/interlocks.h"
#include "ui/main_window_layout.h"

namespace korvel::ui {
namespace {

// Hints of two lines, assigned each time the window is shown.
constexpr std::string_view kProxyHint =
    "Отключение этого значка заставит WGet НИКОГДА\r\n"
    "не использовать прокси (НЕ рекомендуется).";

struct ShowTimeHint {
  const char* control;
  std::string_view hint;
};

constexpr ShowTimeHint kShowTimeHints[] = {
    {"CheckBox24",
     "Используйте для определения причины отказа закачки.\r\n"
     "Информация в окне WGet отображаться не будет."},
    {"CheckBox12",
     "После выгрузки все абсолютные ссылки на выгруженные\r\n"
     "файлы конвертируются в локальные."},
    {"CheckBox6",
     "Квота работает только при рекурсивной выгрузке (каталоги).\r\n"
     "Не действует на единичные файлы."},
    {"CheckBox5", kProxyHint},
    {"Label4", kProxyHint},
};

}  // namespace

MainWindow::MainWindow() : form_("Korvel"), options_(form_) {
  LayOutMainWindow(form_);
  AttachClickRules(form_);
  form_.SetOnShow([this] { FormShow(); });
  form_.Get<controls::Button>("Button1").SetOnClick([this] { Button1Click(); });
  for (const char* close : {"btnToTray", "SpeedButton3", "mnu_Exit"}) {
    form_.Get<controls::Control>(close).SetOnClick([this] { form_.Close(); });
  }
}

void MainWindow::FormShow() {
  for (const ShowTimeHint& row : kShowTimeHints) {
    form_.Get<controls::Control>(row.control).SetHint(std::string(row.hint));
  }
}

void MainWindow::Button1Click() { ResetToFactoryDefaults(form_); }

void MainWindow::SetActions(const MainWindowActions& actions) {
  const std::pair<const char*, const MainWindowActions::Action*> wiring[] = {
      {"SpeedButton1", &actions.btn_StartClick},
      {"btn_Start", &actions.btn_StartClick},
      {"SpeedButton2", &actions.btnInfoClick},
      {"btnInfo", &actions.btnInfoClick},
      {"mnu_SaveOpt", &actions.mnu_SaveOptClick},
      {"mnu_IEadd", &actions.mnu_IEaddClick},
      {"mnu_HideContext", &actions.mnu_IEaddClick},
      {"mnu_IEremove", &actions.mnu_IEaddClick},
      {"N1", &actions.N1Click},
      {"mnu_Wget", &actions.mnu_WgetClick},
      {"Korvel1", &actions.Korvel1Click},
      {"mnu_Net", &actions.mnu_NetClick},
      {"mnu_RusDocNet", &actions.mnu_RusDocNetClick},
      {"N2", &actions.N2Click},
      {"mnu_About", &actions.mnu_AboutClick},
      {"Button4", &actions.Button4Click},
      {"Button2", &actions.Button2Click},
      {"BitBtn1", &actions.BitBtn1Click},
  };
  for (const auto& [control, action] : wiring) {
    form_.Get<controls::Control>(control).SetOnClick(*action);
  }
}

}  // namespace korvel::ui
