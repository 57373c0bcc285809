// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification through the org.freedesktop.Notifications
// service on the session bus, spoken with libdbus, which every desktop that
// runs Korvel's Qt has already. A session without a bus or without the
// service gets none, and says nothing.
#pragma once

#include <chrono>
#include <string>

namespace korvel::wgetlauncher {

struct Notification {
  std::string summary;
  std::string body;  // plain text; escaped where the service reads markup
};

// Sends the notification and waits for the service's answer, at most
// `timeout` for each call; false when it was not delivered. Never starts a
// bus: only $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus, is asked.
bool Notify(const Notification& notification,
            std::chrono::milliseconds timeout);

// Sends it from a process of its own, in a session of its own with no
// terminal, and returns at once: a slow or absent service never delays the
// caller, and the terminal window closing does not stop the sending.
void NotifyDetached(const Notification& notification);

}  // namespace korvel::wgetlauncher
