// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications of the system's own kind: a balloon from an icon of the
// program's in the notification area (a toast on current Windows), the
// icon there only while its notification shows. Windows only.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <set>
#include <string>

#include "platform/win32/message_window.h"

namespace korvel::platform {

struct Notice {
  std::string title;
  std::string text;  // lines separated by "\n"
  bool failure = false;

  friend bool operator==(const Notice&, const Notice&) = default;
};

class NotificationArea {
 public:
  virtual ~NotificationArea() = default;
  virtual void Show(const Notice& notice) = 0;
};

// Each notice gets an icon of its own with Korvel's picture, so that
// several show side by side; the icon goes when its balloon closes (timed
// out, clicked or dismissed), and every icon goes with the area.
class ShellNotificationArea final : public NotificationArea {
 public:
  ShellNotificationArea() = default;
  ~ShellNotificationArea() override;

  void Show(const Notice& notice) override;
  // The icons in the notification area now, by their numbers.
  const std::set<UINT>& icons() const { return icons_; }

 private:
  void OnIconMessage(UINT icon, UINT event);
  void Remove(UINT icon);

  std::unique_ptr<MessageWindow> window_;  // made for the first notice
  std::set<UINT> icons_;
  UINT next_icon_ = 1;
};

// The data of a notice's icon, its texts cut to the system's sizes (a
// line that does not fit ends with "…"), the balloon's icon the system's
// error or information sign.
NOTIFYICONDATAW IconData(const Notice& notice, HWND window, UINT icon,
                         UINT callback_message);

}  // namespace korvel::platform
