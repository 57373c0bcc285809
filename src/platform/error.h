// SPDX-License-Identifier: GPL-3.0-or-later
// Errors that callers handle, as data: what is wrong, with which path, in
// which operation, and the system's own code. Callers decide by the kind;
// the sentences the user reads are made from all of it in ui/messages.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvel::platform {

// What is wrong, as far as a caller or a message needs to tell.
enum class ErrorKind {
  kMissing,           // nothing at the path
  kNotAFolder,        // a file stands where a folder of the path should be
  kIsAFolder,         // a folder stands where a file should be
  kNotARegularFile,   // a FIFO, a device or a socket stands there
  kTooLarge,          // more bytes than may be read or written
  kDenied,            // no permission, or a read-only file system
  kDiskFull,          // no space left, or the quota used up
  kTooManyOpenFiles,  // the process or the system has no descriptor left
  kBadName,           // a name the system does not take (too long)
  kNotOwned,          // it belongs to another user
  kOpenToOthers,      // others may read or write what is the user's alone
  kDamaged,           // it does not hold what it should
  kUnavailable,       // a library of the system did not start
  kOther,             // anything else: the native code tells
};

// What was being done.
enum class Operation {
  kOpen,          // opening a file to read it whole
  kCreate,        // creating or replacing a whole file
  kRewrite,       // writing a file whose name the user gives (Files::Rewrite)
  kRun,           // starting a program; the path is the program's name
  kChangeFolder,  // making a folder the current folder
  kReadKey,       // reading the key that seals the passwords
  kCreateKey,     // making that key
  kSeal,          // sealing a password
  kUnseal,        // unsealing a stored password
};

struct Error {
  ErrorKind kind = ErrorKind::kOther;
  // The system's code (errno, or Win32's GetLastError()); 0 when it gave
  // none.
  int native_code = 0;
  std::filesystem::path path;
  Operation operation = Operation::kOpen;

  friend bool operator==(const Error&, const Error&) = default;
};

// The outcome of an operation that returns nothing: no value means success.
using Status = std::optional<Error>;

// A value, or the error that kept it from being made.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  const Error& error() const { return std::get<1>(state_); }

  friend bool operator==(const Result&, const Result&) = default;

 private:
  std::variant<T, Error> state_;
};

// The error for a code of the system's: its kind follows from the code.
Error SystemError(Operation operation, std::filesystem::path path,
                  int native_code);

// The error for nothing at the path, as the system reports it.
Error NoSuchFile(Operation operation, std::filesystem::path path);

// The system's own words for one of its codes ("No such file or
// directory").
std::string NativeErrorText(int native_code);

// What each system says in files of its own: the kind of one of its codes,
// and its code for nothing at a path.
ErrorKind KindOfNativeCode(int native_code);
int NoSuchFileCode();

// Whether a read error means that there is no file to read: nothing at the
// path (nor a folder on the way to it), or something other than a regular
// file (a folder, a FIFO, a device, a socket). Callers that load an
// optional file pass it over.
bool IsNoFile(const Error& error);

}  // namespace korvel::platform
