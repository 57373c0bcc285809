// SPDX-License-Identifier: GPL-3.0-or-later
// Every sentence the program shows in a message box, made here from the
// values the actions and services return: errors, refusals and notices.
// The error box adds the full stop (platform::ShowError).
#pragma once

#include <string>
#include <string_view>

#include "core/start.h"
#include "platform/error.h"
#include "platform/message_box.h"
#include "platform/shell_command.h"
#include "settings/held_passwords.h"

namespace korvel::ui {

inline constexpr std::string_view kNoLogFileMessage =
    "Лог-файл отсутствует\r\n"
    "Откройте вкладку \"Управление\" для установки данной опции.";
inline constexpr std::string_view kIntegrationNotice =
    "Прошу прощения. Эта опция будет реализована\r\n"
    "в полной версии программы.";

inline constexpr std::string_view kEmptyFolderMessage =
    "Папка закачки не указана\r\n"
    "Выберите папку или впишите \"[текущая]\", чтобы закачать в текущую папку.";
inline constexpr std::string_view kCommandTooLongMessage =
    "Командная строка WGet длиннее 512 символов\r\n"
    "Сократите адрес, путь к папке или другие параметры.";
inline constexpr std::string_view kUrlLooksLikeOptionMessage =
    "Адрес не может начинаться со знака \"-\"\r\n"
    "WGet принял бы его за свой параметр.";
inline constexpr std::string_view kNoFtpMessage =
    "Wget2 не умеет FTP\r\n"
    "Адреса ftp:// качает только WGet 1.x. Установите его под именем wget.";
inline constexpr std::string_view kWgetMissingMessage =
    "Программа WGet не найдена\r\n"
    "Установите wget или добавьте его папку в PATH.";
inline constexpr std::string_view kPasswordUnusableMessage =
    "WGet не примет пароль с пробелом по краям или с переводом строки\r\n"
    "Исправьте пароль.";
inline constexpr std::string_view kWgetLauncherMissingMessage =
    "Программа korvel-wget не найдена\r\n"
    "Без неё WGet не получит пароли скрытно. Переустановите Korvel.";

inline constexpr std::string_view kFileNameLineBreakMessage =
    "В имени файла есть перевод строки\r\n"
    "WGet не сможет прочитать такой файл. Переименуйте его.";
inline constexpr std::string_view kFolderNameLineBreakMessage =
    "В имени папки есть перевод строки\r\n"
    "WGet не сможет закачать в такую папку. Выберите другую.";

// «Копировать команду» with a control character in a value, which the
// terminal or the shell would act on when the command is pasted.
inline constexpr std::string_view kControlCharacterMessage =
    "В командной строке WGet есть управляющий символ\r\n"
    "Терминал принял бы его за нажатие клавиши при вставке. Уберите его.";

// The line after a copied command that has no proxy password, which wget
// cannot ask for.
inline constexpr std::string_view kProxyPasswordLeftOutComment =
    "# Пароль прокси не скопирован: WGet не умеет его спрашивать. Впишите "
    "его в ~/.wgetrc строкой proxy_password = ПАРОЛЬ";

// The same for cmd.exe, a line of its own that runs nothing.
inline constexpr std::string_view kProxyPasswordLeftOutRemark =
    "rem Пароль прокси не скопирован: WGet не умеет его спрашивать. Впишите "
    "его в .wgetrc строкой proxy_password = ПАРОЛЬ";

inline constexpr std::string_view kProxyPasswordLeftOutCommentWget2 =
    "# Пароль прокси не скопирован: Wget2 не умеет его спрашивать. Впишите "
    "его в ~/.wget2rc строкой http-proxy-password = ПАРОЛЬ";

// The hint line of an option that the downloader does not have, while it
// is greyed for it.
inline constexpr std::string_view kLeftOutByWget2Hint =
    "Wget2 не знает этой опции: она ему не передаётся";

// What "Копировать команду" puts on the clipboard: the command, and after
// it the comment, in the downloader's terms, that says what it leaves to
// the user.
std::string CopiedCommandText(
    const platform::ShellCommand& command,
    platform::Downloader downloader = platform::Downloader::kWget);

// The text of an error, by its operation:
// - a whole file read or written: "Cannot open file <full path> (<reason>)",
//   "Cannot create file <full path> (<reason>)", the reason in the system's
//   words;
// - the command log: the input/output error text ("File not found", "File
//   access denied", "Too many open files", "Invalid filename", "Disk full",
//   else "I/O error <code>"), but "Cannot create file <full path>
//   (<reason>)" for a link, a FIFO, a device or another user's file in its
//   place;
// - a program: "Cannot run <name> (<reason>)";
// - a folder: the input/output error text, ": " and the path;
// - the password key and the sealed passwords: in the user's language.
std::string ErrorText(const platform::Error& error);

// The error of saving the settings: when the passwords could not be sealed,
// the text says first that nothing was saved.
std::string SettingsErrorText(const platform::Error& error);

// Which stored passwords could not be unsealed, why, and what to do.
std::string UnsealFailureText(const settings::UnsealFailure& failure);

std::string_view RefusalText(core::StartRefusal refusal);

// Shows the error box for each of these; View log's notice has no icon.
void ShowError(platform::MessageBoxes& boxes, const platform::Error& error);
void Show(platform::MessageBoxes& boxes, const core::StartProblem& problem);
void Show(platform::MessageBoxes& boxes, const core::ViewLogProblem& problem);

}  // namespace korvel::ui
