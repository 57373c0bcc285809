// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' helpers that need a POSIX system: processes, the local HTTP
// server, FIFOs, scripts.
#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/posix/seal.h"

// Runs child programs for the tests and makes the special files they need. Spawn() starts a
// process with its output on a pipe; RunProcess() collects that output to the end, while
// TestHttpServer reads one line for the port and later parses the request log. RecordingProgram
// works through files instead: it writes a shell script and reads back what the script recorded.
// ScopedEnvironment changes this process's own variables, which a child started meanwhile inherits
// through environ.
extern char** environ;

namespace korvel::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp() replaces the XXXXXX in place, so it needs a writable string, and afterwards that
  // string is the folder's real path.
  std::string pattern = (fs::temp_directory_path() / "korvel-test-XXXXXX");
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The pointers lead into the given strings, so those must outlive the result and stay unchanged.
// The closing null marks the end of the list, as the exec family requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

namespace {

// The current environment with `extra` on top. An entry of the same name is dropped first: with
// PATH=/a inherited and PATH=/b given, the child gets PATH=/b alone and not two entries for one
// name.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string current = *entry;
    const std::string name = current.substr(0, current.find('='));
    bool replaced = false;
    for (const std::string& e : extra) {
      replaced |= e.substr(0, e.find('=')) == name;
    }
    if (!replaced) environment.push_back(current);
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// Starts a program with its output on a pipe; returns the pid and the
// reading end.
std::pair<pid_t, int> Spawn(const std::vector<std::string>& argv,
                            const fs::path& folder,
                            const std::vector<std::string>& extra_environment) {
  int pipe_ends[2];
  // Close-on-exec keeps the original descriptors out of the child. It gets the copies that dup2
  // makes as 1 and 2, which do not carry the flag.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string dir = fs::absolute(folder).string();
  // Changes the folder in the child alone; the test process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(extra_environment);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr,
                                 Pointers(args).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its writing end. While it stays open, read() on the other end waits
  // on instead of reporting the end of the output.
  close(pipe_ends[1]);
  if (error != 0) {
    close(pipe_ends[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " +
                             std::strerror(error));
  }
  return {pid, pipe_ends[0]};
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const fs::path& folder,
                         const std::vector<std::string>& extra_environment) {
  const auto [pid, out] = Spawn(argv, folder, extra_environment);
  ProcessResult result;
  char buffer[4096];
  ssize_t n;
  // Reads to the end before waiting for the child. The other way round, a child with more output
  // than the pipe holds would block on writing while the parent blocked on waitpid().
  while ((n = read(out, buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and is reported as -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ProcessResult PasteIntoShell(
    const std::string& text, const std::vector<std::string>& shell,
    const fs::path& folder, const std::vector<std::string>& extra_environment) {
  // Holds the text until RunProcess() has returned, as the script reads it from this file while it
  // runs.
  const TempDir source;
  WriteFile(source / "pasted", text);
  std::vector<std::string> argv = {
      "python3", std::string(KORVEL_TEST_DATA) + "/support/paste_into_shell.py",
      (source / "pasted").string()};
  argv.insert(argv.end(), shell.begin(), shell.end());
  return RunProcess(argv, folder, extra_environment);
}

TestHttpServer::TestHttpServer(const fs::path& root, const std::string& auth,
                               const std::string& proxy_auth) {
  std::vector<std::string> argv = {
      "python3", std::string(KORVEL_TEST_DATA) + "/support/http_server.py",
      "--root",  root.string(),
      "--log",   (log_dir_ / "requests").string()};
  // Empty credentials add no option at all. Others go into a file in the log folder, and the
  // command line carries that file's path.
  const auto login = [&](const std::string& option, const std::string& name,
                         const std::string& credentials) {
    if (credentials.empty()) return;
    WriteFile(log_dir_ / name, credentials);
    argv.insert(argv.end(), {option, (log_dir_ / name).string()});
  };
  login("--auth-file", "auth", auth);
  login("--proxy-auth-file", "proxy-auth", proxy_auth);
  const auto [pid, out] = Spawn(argv, ".", {});
  pid_ = pid;
  // The server's first line holds its port. Reading it byte by byte stops right at the line end,
  // and the wait for it means that the constructor returns once the port is known.
  std::string line;
  char c;
  while (read(out, &c, 1) == 1 && c != '\n') line += c;
  close(out);
  if (!line.starts_with("PORT ")) {
    throw std::runtime_error("test server did not start: " + line);
  }
  // Skips the five characters of "PORT ", so "PORT 8080" gives 8080.
  port_ = std::stoi(line.substr(5));
}

TestHttpServer::~TestHttpServer() {
  kill(pid_, SIGTERM);
  // Reaps the server, so that no zombie is left and it has ended before the members are destroyed.
  waitpid(pid_, nullptr, 0);
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

namespace {

// Turns %XX into the byte it stands for, so "a%09b" becomes a, a tab and b. A % with fewer than
// two characters after it is kept as it is.
std::string PercentDecode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded +=
          static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

std::vector<ServedRequest> TestHttpServer::Requests() const {
  std::vector<ServedRequest> requests;
  std::ifstream log(log_dir_ / "requests");
  std::string line;
  while (std::getline(log, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    // Splits at the tabs first and decodes afterwards, so an encoded tab or line break inside a
    // field cannot be taken for a separator.
    while (std::getline(parts, field, '\t')) {
      fields.push_back(PercentDecode(field));
    }
    // getline() yields no field after a trailing tab, so a line can come out short. Filling up
    // with empty strings makes the seven indexes below valid: two fields read get five empty ones
    // added.
    fields.resize(7);
    requests.push_back(ServedRequest{fields[0], fields[1], fields[2], fields[3],
                                     fields[4], fields[5], fields[6]});
  }
  return requests;
}

ScopedEnvironment::ScopedEnvironment(std::string name,
                                     const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // previous_ stays empty when the variable was not set, which lets the destructor tell an unset
  // variable from one set to an empty string.
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  // No value means that the variable is removed for the lifetime of the object.
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

// Hands back the fixture itself, not a copy, so a test that wrote to the result would change the
// fixture.
fs::path SystemTextCopy(const fs::path& fixture) { return fixture; }

TestSealer::TestSealer(const fs::path& key_path)
    : key_path_(key_path),
      sealer_(std::make_unique<platform::SodiumSealer>(key_path)) {}

std::string ReadSystemText(const fs::path& path) { return ReadFile(path); }

void WriteSystemText(const fs::path& path, const std::string& text) {
  WriteFile(path, text);
}

void MakeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) {
    throw std::runtime_error("cannot make the FIFO " + path.string());
  }
}

void MakeSparse64GiB(const fs::path& path) {
  WriteFile(path, "");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // Growing the file writes no data, so on a file system with sparse files it takes almost no
  // room. The 64-bit type is needed: 64 << 30 is 68719476736, too large for a 32-bit int.
  fs::resize_file(path, std::uintmax_t{64} << 30);
}

void WriteExecutable(const fs::path& path, const std::string& content) {
  WriteFile(path, content);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

namespace {

// A path in single quotes for the shell script.
std::string ShellQuoted(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) {
    // Inside single quotes the shell gives no character a special meaning, but a quote ends them.
    // So it is closed, escaped and opened again: it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  // Appends to the whole file name and keeps its extension: tool.sh gives tool.sh.args beside it.
  return path.parent_path() / (path.filename().string() + suffix);
}

}  // namespace

// The script leaves three files next to itself: .args, .folder and the empty mark .ran. A NUL
// follows each argument, a byte that no argument can contain, so spaces and line breaks inside one
// survive.
RecordingProgram::RecordingProgram(fs::path path) : path_(std::move(path)) {
  // Only shell built-ins: the test's PATH may hold nothing else. The mark
  // comes last, so that a reader never sees half a record.
  WriteExecutable(path_,
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > " +
                      ShellQuoted(WithSuffix(path_, ".args")) +
                      "\n"
                      "pwd > " +
                      ShellQuoted(WithSuffix(path_, ".folder")) +
                      "\n"
                      ": > " +
                      ShellQuoted(WithSuffix(path_, ".ran")) + "\n");
}

bool RecordingProgram::Ran() const {
  return fs::exists(WithSuffix(path_, ".ran"));
}

std::optional<std::vector<std::string>> RecordingProgram::Arguments(
    std::chrono::milliseconds timeout) const {
  // Waits for the mark and not for .args, which exists as soon as the script starts to write it.
  if (!WaitUntil([this] { return Ran(); }, timeout)) return std::nullopt;
  return SplitAtNul(ReadFile(WithSuffix(path_, ".args")));
}

fs::path RecordingProgram::Folder() const {
  std::string folder = ReadFile(WithSuffix(path_, ".folder"));
  // Takes off the one line end that pwd adds; the rest of the path stays as it was printed.
  if (folder.ends_with('\n')) folder.pop_back();
  return folder;
}

}  // namespace korvel::testing
