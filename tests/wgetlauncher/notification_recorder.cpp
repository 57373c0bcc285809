// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification service that records what it is asked, on the
// session bus that the tests start for themselves:
//
//   notification_recorder RECORD [--markup] [--answer-when=FILE]
//
// It takes the name org.freedesktop.Notifications, then writes RECORD.ready.
// Each Notify call adds to RECORD the lines "app_name=...", "app_icon=...",
// "summary=...", "body=..." (a line feed in the body written as "\n"),
// "desktop-entry=..." and an empty line. With --markup it says that it reads
// markup in the body; with --answer-when it answers no Notify call until
// FILE exists. It runs until it is signalled.
#include <dbus/dbus.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kInterface = "org.freedesktop.Notifications";

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string NextString(DBusMessageIter& arguments) {
  const char* value = "";
  if (dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING) {
    dbus_message_iter_get_basic(&arguments, &value);
  }
  dbus_message_iter_next(&arguments);
  return value;
}

// The string value of the hint, or "" when it has none.
std::string Hint(DBusMessageIter hints, std::string_view name) {
  DBusMessageIter entry;
  for (dbus_message_iter_recurse(&hints, &entry);
       dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&entry)) {
    DBusMessageIter pair;
    dbus_message_iter_recurse(&entry, &pair);
    if (NextString(pair) != name) continue;
    DBusMessageIter value;
    dbus_message_iter_recurse(&pair, &value);
    return NextString(value);
  }
  return "";
}

void Record(const std::string& file, DBusMessage* call) {
  DBusMessageIter arguments;
  dbus_message_iter_init(call, &arguments);
  std::string record = "app_name=" + NextString(arguments) + "\n";
  dbus_message_iter_next(&arguments);  // replaces_id
  record += "app_icon=" + NextString(arguments) + "\n";
  record += "summary=" + Escaped(NextString(arguments)) + "\n";
  record += "body=" + Escaped(NextString(arguments)) + "\n";
  dbus_message_iter_next(&arguments);  // actions
  record += "desktop-entry=" + Hint(arguments, "desktop-entry") + "\n\n";
  std::ofstream(file, std::ios::app) << record;
}

void Answer(DBusConnection* bus, DBusMessage* call, bool markup) {
  DBusMessage* reply = dbus_message_new_method_return(call);
  DBusMessageIter arguments;
  dbus_message_iter_init_append(reply, &arguments);
  if (dbus_message_is_method_call(call, kInterface, "Notify")) {
    const dbus_uint32_t id = 1;
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &id);
  } else if (dbus_message_is_method_call(call, kInterface, "GetCapabilities")) {
    std::vector<const char*> capabilities = {"body"};
    if (markup) capabilities.push_back("body-markup");
    DBusMessageIter list;
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &list);
    for (const char*& capability : capabilities) {
      dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &capability);
    }
    dbus_message_iter_close_container(&arguments, &list);
  }
  dbus_connection_send(bus, reply, nullptr);
  dbus_message_unref(reply);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RECORD [--markup] [--answer-when=FILE]\n",
                 argv[0]);
    return 2;
  }
  const std::string record = argv[1];
  bool markup = false;
  std::string answer_when;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--markup") markup = true;
    if (option.starts_with("--answer-when=")) {
      answer_when = option.substr(option.find('=') + 1);
    }
  }
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (!bus) {
    std::fprintf(stderr, "no session bus: %s\n", error.message);
    return 1;
  }
  if (dbus_bus_request_name(bus, kInterface, DBUS_NAME_FLAG_DO_NOT_QUEUE,
                            &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::fprintf(stderr, "the name is taken\n");
    return 1;
  }
  std::ofstream(record + ".ready") << "ready\n";
  std::vector<DBusMessage*> unanswered;
  while (dbus_connection_read_write(bus, 20)) {
    while (DBusMessage* message = dbus_connection_pop_message(bus)) {
      if (dbus_message_is_method_call(message, kInterface, "Notify")) {
        Record(record, message);
        if (!answer_when.empty()) {
          unanswered.push_back(message);
          continue;
        }
      }
      if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        Answer(bus, message, markup);
      }
      dbus_message_unref(message);
    }
    if (!unanswered.empty() && std::filesystem::exists(answer_when)) {
      for (DBusMessage* message : unanswered) {
        Answer(bus, message, markup);
        dbus_message_unref(message);
      }
      unanswered.clear();
    }
  }
  return 0;
}
