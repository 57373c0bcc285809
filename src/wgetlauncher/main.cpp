// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-wget WGET [ARG...]: runs WGET with the arguments. When Korvel hands
// it passwords in its environment, it clears them there and gives them to
// wget in a startup file in memory, never on the command line, which every
// user can read.
//
// Given --config, wget reads that one file instead of its usual two, so the
// file repeats them first: the system's ($SYSTEM_WGETRC when it exists, else
// /etc/wgetrc), then the user's ($WGETRC, else ~/.wgetrc). wget refuses a
// pipe as its config file, so the file is a memfd that wget inherits.
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wget_passwords.h"

namespace {

using korvel::platform::IsStartupFileValue;

constexpr const char* kSystemStartupFile = "/etc/wgetrc";

struct Password {
  std::string_view variable;
  std::string_view command;  // the startup file's name for it
};
constexpr Password kPasswords[] = {
    {korvel::platform::kHttpPasswordVariable, "http_password"},
    {korvel::platform::kProxyPasswordVariable, "proxy_password"},
};

[[noreturn]] void Fail(int exit_code, const std::string& message) {
  std::fprintf(stderr, "korvel-wget: %s\n", message.c_str());
  std::exit(exit_code);
}

// Takes a variable out of the environment, and wipes its text where it
// lies, since /proc/PID/environ shows the environment the program began
// with for as long as the program runs.
std::optional<std::string> TakeVariable(std::string_view name) {
  const std::string key(name);
  char* value = std::getenv(key.c_str());
  if (!value) return std::nullopt;
  std::string taken(value);
  explicit_bzero(value, taken.size());
  ::unsetenv(key.c_str());
  return taken;
}

// 0 when the file is there, else why not.
int Missing(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 ? 0 : errno;
}

bool Exists(const char* path) { return Missing(path) == 0; }

std::string SystemStartupFile() {
  const char* chosen = std::getenv("SYSTEM_WGETRC");
  if (chosen && Exists(chosen)) return chosen;
  return Exists(kSystemStartupFile) ? kSystemStartupFile : "";
}

// Empty when there is none. A $WGETRC that names nothing ends the program
// as it would end wget.
std::string UserStartupFile() {
  if (const char* chosen = std::getenv("WGETRC"); chosen && *chosen) {
    if (const int error = Missing(chosen)) {
      Fail(1, std::string("WGETRC points to ") + chosen +
                  ", which couldn't be accessed because of error: " +
                  std::strerror(error) + ".");
    }
    return chosen;
  }
  const char* home = std::getenv("HOME");
  if (!home) {
    const passwd* user = ::getpwuid(::getuid());
    if (!user || !user->pw_dir) return "";
    home = user->pw_dir;
  }
  const std::string file = std::string(home) + "/.wgetrc";
  // wget skips a user file that is the system's own.
  if (file == kSystemStartupFile || !Exists(file.c_str())) return "";
  return file;
}

// Adds a startup file's lines, or says why it could not; wget goes on
// without an unreadable startup file too.
void AppendLines(std::string& config, const std::string& file) {
  if (file.empty()) return;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "korvel-wget: Cannot read %s (%s).\n", file.c_str(),
                 std::strerror(errno));
    return;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "korvel-wget: Cannot read %s (%s).\n", file.c_str(),
                   std::strerror(errno));
      break;
    }
    config.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!config.empty() && config.back() != '\n') config += '\n';
}

// A file in memory with the content, open on a descriptor that wget
// inherits.
int MemoryFile(const std::string& content) {
  const int fd = ::memfd_create("wgetrc", 0);
  if (fd < 0) Fail(1, std::string("memfd_create: ") + std::strerror(errno));
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(1, std::string("memfd: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  std::string credentials;
  for (const auto& [variable, command] : kPasswords) {
    const auto password = TakeVariable(variable);
    if (!password) continue;
    if (!IsStartupFileValue(*password)) {
      Fail(2,
           "a password with blanks at its ends or a line break "
           "cannot reach wget");
    }
    credentials += std::string(command) + " = " + *password + "\n";
  }
  if (argc < 2) Fail(2, "usage: korvel-wget WGET [ARG...]");

  std::vector<char*> wget_argv(argv + 1, argv + argc);
  std::string config_argument;
  if (!credentials.empty()) {
    std::string config;
    AppendLines(config, SystemStartupFile());
    AppendLines(config, UserStartupFile());
    config_argument =
        "--config=/dev/fd/" + std::to_string(MemoryFile(config + credentials));
    wget_argv.insert(wget_argv.begin() + 1, config_argument.data());
  }
  wget_argv.push_back(nullptr);
  ::execv(argv[1], wget_argv.data());
  Fail(127, std::string("cannot run ") + argv[1] + ": " + std::strerror(errno));
}
