// SPDX-License-Identifier: GPL-3.0-or-later
// Every sentence said about the end of a download: by korvel-wget in the
// terminal window and in the desktop notification, and by the Windows
// program in its notification. korvel-wget is a program of its own that
// links none of Korvel's libraries and reads only headers of this layer,
// so these texts live here and not among Korvel's messages (ui/messages.h).
// Header only.
#pragma once

#include <string>
#include <string_view>

namespace korvel::platform {

// What each of wget's documented exit statuses means.
struct ExitStatusMeaning {
  int status;
  std::string_view meaning;
};

inline constexpr ExitStatusMeaning kWgetExitStatuses[] = {
    {1, "Общая ошибка."},
    {2,
     "Ошибка в параметрах командной строки или в файлах настроек .wgetrc, "
     ".netrc."},
    {3, "Ошибка ввода-вывода: не удалось прочитать или записать файл."},
    {4, "Сбой сети: сервер не найден, не отвечает или связь прервалась."},
    {5, "Не удалось проверить SSL-сертификат сервера."},
    {6, "Сервер не принял логин или пароль."},
    {7, "Ошибка протокола."},
    {8, "Сервер ответил ошибкой (например, такого файла нет)."},
};

// "WGet завершился с кодом N." and, for a documented status, what it means.
inline std::string ExitStatusText(int status) {
  std::string text = "WGet завершился с кодом " + std::to_string(status) + ".";
  for (const auto& [known, meaning] : kWgetExitStatuses) {
    if (known == status) ((text += ' ') += meaning);
  }
  return text;
}

inline std::string SignalText(int signal) {
  return "WGet остановлен сигналом " + std::to_string(signal) + ".";
}

inline constexpr std::string_view kCannotStartWget =
    "Korvel не смог запустить WGet.";

// The terminal window's last line while it waits.
inline constexpr std::string_view kPressEnter =
    "Нажмите Enter, чтобы закрыть окно.";

// The notifications' titles.
inline constexpr std::string_view kDownloadSucceeded = "Загрузка завершена";
inline constexpr std::string_view kDownloadFailed = "Загрузка не удалась";
inline constexpr std::string_view kDownloadStopped = "Загрузка остановлена";

}  // namespace korvel::platform
