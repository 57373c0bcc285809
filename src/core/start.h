// SPDX-License-Identifier: GPL-3.0-or-later
// The two actions that deal with wget: Start, which records the histories,
// writes the command log when asked and starts wget, and View log, which
// opens wget's own log file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/history.h"
#include "core/option_set.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/password_handover.h"
#include "platform/wget_passwords.h"

namespace korvel::core {

inline constexpr std::string_view kNoLogFileMessage =
    "Лог-файл отсутствует\r\n"
    "Откройте вкладку \"Управление\" для установки данной опции.";
inline constexpr std::string_view kWgetMissingMessage =
    "Программа WGet не найдена\r\n"
    "Установите wget или добавьте его папку в PATH.";
inline constexpr std::string_view kCommandTooLongMessage =
    "Командная строка WGet длиннее 512 символов\r\n"
    "Сократите адрес, путь к папке или другие параметры.";

inline constexpr std::string_view kWgetLauncherMissingMessage =
    "Программа korvel-wget не найдена\r\n"
    "Без неё WGet не получит пароли скрытно. Переустановите Korvel.";
inline constexpr std::string_view kPasswordUnusableMessage =
    "WGet не примет пароль с пробелом по краям или с переводом строки\r\n"
    "Исправьте пароль.";

inline constexpr std::string_view kEmptyFolderMessage =
    "Папка закачки не указана\r\n"
    "Выберите папку или впишите \"[текущая]\", чтобы закачать в текущую папку.";
inline constexpr std::string_view kUrlLooksLikeOptionMessage =
    "Адрес не может начинаться со знака \"-\"\r\n"
    "WGet принял бы его за свой параметр.";

// How the command log's line begins: the log names the program "wget.exe",
// as it always has, whatever the system calls it.
inline constexpr std::string_view kCommandLogProgram = "wget.exe ";

// Creates or empties the file (a relative name is taken in the current
// folder) and writes the one line "wget.exe " + the masked parameter text
// + CR LF.
platform::Status WriteCommandLog(const std::string& file_name,
                                 std::string_view masked_parameter_text,
                                 const platform::Files& files = {});

// What starts wget: the command, and the passwords to hand over to it.
struct WgetCommand {
  platform::LaunchRequest request;
  platform::WgetSecrets secrets;  // empty: none to hand over
};

// What starts wget, or the message that says why it cannot start.
using WgetLaunch = std::variant<WgetCommand, platform::Error>;

// What Start runs for the options, or the first reason it starts nothing:
// every reason is known here, before Start writes or remembers anything.
// The one place that says how wget is started: the parameter text split
// into arguments, run inside a terminal window when there is one, else on
// its own. No password stays among the arguments, which every user can
// read: the two password arguments and the password of a login inside the
// URL go into the secrets, and with `wget_launcher` (korvel-wget) found
// the command is `korvel-wget --secrets=HAND_OVER_FILE WGET ARG...`, or
// `korvel-wget WGET ARG...` without passwords. Without it, `wget ARG...`
// runs only when there is no password to hide.
WgetLaunch WgetLaunchRequest(
    const OptionValues& values, const platform::ProgramFinder& find,
    const std::optional<std::filesystem::path>& wget_launcher,
    const std::filesystem::path& hand_over_file);

class DownloadActions {
 public:
  DownloadActions(
      OptionSet& options, HistoryList& url_history, HistoryList& folder_history,
      platform::ProcessLauncher& launcher, platform::MessageBoxes& messages,
      platform::Files files = {},
      platform::ProgramFinder find = &platform::FindProgram,
      platform::ProgramFinder find_companion = &platform::FindCompanionProgram,
      platform::PasswordHandOver hand_over =
          platform::PasswordHandOver::ForUser(platform::ProcessEnvironment()));

  // "Старт" (btn_StartClick): when nothing refuses it, records the URL, then
  // the folder, writes the command log when `save_command` is on and starts
  // wget. A refusal (see WgetLaunchRequest) is shown and records and writes
  // nothing; a command log that cannot be written shows the error box and
  // starts nothing, the histories keeping their update.
  void Start();

  // "Смотреть лог" (btnInfoClick): opens the file at WgetLogPath when it is
  // a file, else says that there is none.
  void ViewLog();

 private:
  OptionSet& options_;
  HistoryList& url_history_;
  HistoryList& folder_history_;
  platform::ProcessLauncher& launcher_;
  platform::MessageBoxes& messages_;
  platform::Files files_;
  platform::ProgramFinder find_;
  platform::ProgramFinder find_companion_;
  platform::PasswordHandOver hand_over_;
};

}  // namespace korvel::core
