// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers that tests share: temporary folders, whole files, child processes
// and the local HTTP server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/seal.h"

namespace korvel::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A copy of a text fixture (UTF-8 in the repository) in the system's
// encoding of text files: the fixture itself on POSIX; on Windows a copy in
// a temporary folder that lasts as long as the test program.
std::filesystem::path SystemTextCopy(const std::filesystem::path& fixture);

// The running system's sealer for a test, with its key (where the system
// keeps one) at the path given: libsodium's on POSIX, the data protection
// of the user on Windows, which keeps no key of Korvel's.
class TestSealer final : public platform::Sealer {
 public:
  explicit TestSealer(const std::filesystem::path& key_path);
  // The key file; empty where there is none.
  const std::filesystem::path& key_path() const { return key_path_; }
  platform::Status Seal(std::string_view plain,
                        std::string* sealed) const override {
    return sealer_->Seal(plain, sealed);
  }
  platform::Status Unseal(std::string_view sealed,
                          std::string* plain) const override {
    return sealer_->Unseal(sealed, plain);
  }

 private:
  std::filesystem::path key_path_;
  std::unique_ptr<platform::Sealer> sealer_;
};

// A text file's content as the program reads it, and a text written as
// the program writes it: the bytes themselves on POSIX; on Windows the
// ANSI code page (see platform/win32/text_files.h).
std::string ReadSystemText(const std::filesystem::path& path);
void WriteSystemText(const std::filesystem::path& path,
                     const std::string& text);

// Runs the current directory in a scope, and restores it after.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// The strings as the NULL-ended array of pointers that exec and spawn take;
// valid while the strings are.
std::vector<char*> Pointers(std::vector<std::string>& strings);

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // standard output and error together
};

// Runs a program with its arguments (no shell) in a folder and waits for it.
ProcessResult RunProcess(
    const std::vector<std::string>& argv,
    const std::filesystem::path& folder = ".",
    const std::vector<std::string>& extra_environment = {});

// Pastes the text into the interactive shell `shell` (its program and
// arguments) on a pseudo-terminal, as a terminal pastes, presses Enter and
// ends the shell (support/paste_into_shell.py); its exit status and what
// the terminal showed.
ProcessResult PasteIntoShell(
    const std::string& text, const std::vector<std::string>& shell,
    const std::filesystem::path& folder,
    const std::vector<std::string>& extra_environment = {});

// One request the local server received.
struct ServedRequest {
  std::string method;
  std::string path;
  std::string user_agent;
  std::string authorization;
  std::string proxy_authorization;
  std::string x_test;
  std::string host;
};

// The test HTTP server on 127.0.0.1, serving the files under a folder.
// With `auth` ("user:password") it requires Basic authentication; with
// `proxy_auth` it also forwards absolute URLs as a proxy that requires it.
class TestHttpServer {
 public:
  explicit TestHttpServer(const std::filesystem::path& root,
                          const std::string& auth = "",
                          const std::string& proxy_auth = "");
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  std::vector<ServedRequest> Requests() const;

 private:
  TempDir log_dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// "user:password" as a Basic Authorization header value.
std::string BasicAuthorization(const std::string& credentials);

// Sets an environment variable (or unsets it, given no value) for a scope
// and restores it after. Programs the test starts inherit it; PATH set this
// way decides which programs the code under test finds.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Polls until the condition holds or the time is up; returns whether it
// held. For results of processes that run on their own.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The parts of a list of NUL-ended texts, as /proc shows a process's
// arguments and environment.
std::vector<std::string> SplitAtNul(const std::string& list);

// What may stand where a program expects a file it reads: a FIFO that no
// one writes to (mode 0600), and a file of 64 GiB that takes no room
// (readable by its owner alone).
void MakeFifo(const std::filesystem::path& path);
void MakeSparse64GiB(const std::filesystem::path& path);

// Writes a file and makes it executable.
void WriteExecutable(const std::filesystem::path& path,
                     const std::string& content);

// A program that records how it was started: its arguments (after its own
// name) and its working folder. It stands in for programs that must not
// really run in a test (a terminal window, a browser).
class RecordingProgram {
 public:
  // Writes the script at `path`; it keeps its records beside it.
  explicit RecordingProgram(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  // Waits for a run; the arguments of the last run, or no value when the
  // program did not run within the time.
  std::optional<std::vector<std::string>> Arguments(
      std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  // The working folder of the last run (after Arguments() saw it run).
  std::filesystem::path Folder() const;
  bool Ran() const;

 private:
  std::filesystem::path path_;
};

}  // namespace korvel::testing
