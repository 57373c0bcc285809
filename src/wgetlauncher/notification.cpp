// SPDX-License-Identifier: GPL-3.0-or-later
#include "wgetlauncher/notification.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace korvel::wgetlauncher {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Bounds each method call by itself: GetCapabilities and Notify may each wait 5 s, so together up
// to 10 s.
constexpr std::chrono::seconds kDetachedTimeout{5};

// Fits private connections only: libdbus wants those closed before the last reference goes, while
// a shared one must not be closed by its users.
struct ConnectionCloser {
  void operator()(DBusConnection* bus) const {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Frees the error's text, whatever happened.
class ErrorScope {
 public:
  ErrorScope() { dbus_error_init(&error_); }
  ~ErrorScope() { dbus_error_free(&error_); }
  // A copy would free the same error text twice.
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;
  DBusError* get() { return &error_; }

 private:
  DBusError error_;
};

// The session bus's address. libdbus on its own would fall back to
// starting a bus of its own ("autolaunch"), which a program that only
// reports an end must never do.
std::optional<std::string> SessionBusAddress() {
  // A variable that is set but empty counts as unset.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      address && *address) {
    return address;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  // With XDG_RUNTIME_DIR=/run/user/1000 and a socket there, the address is
  // "unix:path=/run/user/1000/bus"; anything but a socket at that path means no bus.
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
    return std::nullopt;
  }
  // Characters such as "," and ";" have a meaning in a D-Bus address, so the path is escaped. The
  // result belongs to libdbus's allocator and is copied before dbus_free; null means that memory
  // ran out.
  char* escaped = dbus_address_escape_value(socket.c_str());
  if (!escaped) return std::nullopt;
  std::string address = std::string("unix:path=") + escaped;
  dbus_free(escaped);
  return address;
}

// Null when there is no address or a step fails; the smart pointer then closes what was opened.
Connection ConnectToSessionBus() {
  const auto address = SessionBusAddress();
  if (!address) return nullptr;
  ErrorScope error;
  Connection bus(dbus_connection_open_private(address->c_str(), error.get()));
  if (!bus) return nullptr;
  // A process that ends does not end with the bus's connection.
  dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
  // Opening by address does not say hello to the bus, and the bus accepts no other message before
  // that.
  if (!dbus_bus_register(bus.get(), error.get())) return nullptr;
  return bus;
}

// Blocks until the reply comes. An error reply, a timeout (5 s is passed as 5000) or a lost
// connection all give null, and the error's text is dropped. The call message stays the caller's.
Message Call(DBusConnection* bus, DBusMessage* call,
             std::chrono::milliseconds timeout) {
  ErrorScope error;
  return Message(dbus_connection_send_with_reply_and_block(
      bus, call, static_cast<int>(timeout.count()), error.get()));
}

// Whether the service reads markup in the body, where "&", "<" and ">"
// must then be written as entities.
bool ReadsBodyMarkup(DBusConnection* bus, std::chrono::milliseconds timeout) {
  const Message call(dbus_message_new_method_call(kService, kPath, kInterface,
                                                  "GetCapabilities"));
  if (!call) return false;
  const Message reply = Call(bus, call.get(), timeout);
  if (!reply) return false;
  DBusMessageIter arguments;
  if (!dbus_message_iter_init(reply.get(), &arguments) ||
      dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_ARRAY) {
    return false;
  }
  DBusMessageIter capability;
  dbus_message_iter_recurse(&arguments, &capability);
  // Past the last element the type is DBUS_TYPE_INVALID, which ends the loop. The name points into
  // the reply and is not freed here.
  while (dbus_message_iter_get_arg_type(&capability) == DBUS_TYPE_STRING) {
    const char* name = nullptr;
    dbus_message_iter_get_basic(&capability, &name);
    if (std::string_view(name) == "body-markup") return true;
    dbus_message_iter_next(&capability);
  }
  return false;
}

// One pass over the characters, so that the "&" of an entity just written is not escaped again:
// "a&b<c" becomes "a&amp;b&lt;c".
std::string EscapedMarkup(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// libdbus wants the address of the pointer and copies the string, so the text may be a temporary.
bool AppendString(DBusMessageIter* to, const std::string& text) {
  const char* value = text.c_str();
  return dbus_message_iter_append_basic(to, DBUS_TYPE_STRING, &value);
}

// The hint "desktop-entry", by which the desktop shows the program's name
// and icon with the notification.
bool AppendHints(DBusMessageIter* to) {
  DBusMessageIter hints;
  DBusMessageIter entry;
  DBusMessageIter value;
  return dbus_message_iter_open_container(to, DBUS_TYPE_ARRAY, "{sv}",
                                          &hints) &&
         dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr,
                                          &entry) &&
         AppendString(&entry, "desktop-entry") &&
         dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s",
                                          &value) &&
         AppendString(&value, KORVEL_APP_ID) &&
         dbus_message_iter_close_container(&entry, &value) &&
         dbus_message_iter_close_container(&hints, &entry) &&
         dbus_message_iter_close_container(to, &hints);
}

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
// expire_timeout).
Message NotifyCall(const Notification& notification, bool markup) {
  Message call(
      dbus_message_new_method_call(kService, kPath, kInterface, "Notify"));
  if (!call) return nullptr;
  DBusMessageIter arguments;
  dbus_message_iter_init_append(call.get(), &arguments);
  // 0 replaces no earlier notification.
  const dbus_uint32_t replaces = 0;
  const dbus_int32_t expires = -1;  // as the service likes
  DBusMessageIter actions;
  // The order of the steps is the call's signature, "susssasa{sv}i"; the actions are an empty
  // array, which must still be there. The first step that fails skips the rest, and the half-built
  // message is freed.
  const bool built =
      AppendString(&arguments, "Korvel") &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &replaces) &&
      AppendString(&arguments, KORVEL_APP_ID) &&
      AppendString(&arguments, notification.summary) &&
      AppendString(&arguments, markup ? EscapedMarkup(notification.body)
                                      : notification.body) &&
      dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s",
                                       &actions) &&
      dbus_message_iter_close_container(&arguments, &actions) &&
      AppendHints(&arguments) &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &expires);
  return built ? std::move(call) : nullptr;
}

// Texts that are no valid UTF-8 would make libdbus end the program.
bool IsUtf8(const Notification& notification) {
  return dbus_validate_utf8(notification.summary.c_str(), nullptr) &&
         dbus_validate_utf8(notification.body.c_str(), nullptr);
}

[[noreturn]] void NotifyAndExit(const Notification& notification) {
  // The sender may outlive korvel-wget by seconds; holding its terminal or pipes open would keep a
  // reader of them waiting.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      ::dup2(null, fd);
    }
  }
  const bool sent = Notify(notification, kDetachedTimeout);
  // Comes after Notify has released its connection and messages, as libdbus requires.
  dbus_shutdown();
  ::_exit(sent ? 0 : 1);
}

}  // namespace

// True only when the service has answered the call without an error.
bool Notify(const Notification& notification,
            std::chrono::milliseconds timeout) {
  if (!IsUtf8(notification)) return false;
  const Connection bus = ConnectToSessionBus();
  if (!bus) return false;
  // The capabilities are asked first, on the same connection, because they decide how the body is
  // written.
  const Message call =
      NotifyCall(notification, ReadsBodyMarkup(bus.get(), timeout));
  return call && Call(bus.get(), call.get(), timeout) != nullptr;
}

// Returns without waiting for the bus and reports no failure. The first child starts a new
// session, so that closing the terminal does not hang up the sender, then forks it and ends at
// once. The sender works on its own copy of the notification, which the caller may therefore
// destroy.
void NotifyDetached(const Notification& notification) {
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    ::setsid();
    // The grandchild, which the system adopts, leaves no zombie behind.
    const pid_t sender = ::fork();
    if (sender == 0) NotifyAndExit(notification);
    ::_exit(0);
  }
  // Reaps the first child; a signal that interrupts the wait only repeats it.
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace korvel::wgetlauncher
