// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messages.h"

#include <filesystem>
#include <system_error>
#include <variant>

namespace korvel::ui {
namespace {

using platform::Error;
using platform::ErrorKind;
using platform::Operation;

// The documented texts of the input/output errors of a text file.
std::string IoErrorText(const Error& error) {
  switch (error.kind) {
    case ErrorKind::kMissing:
      return "File not found";
    case ErrorKind::kBadName:
      return "Invalid filename";
    case ErrorKind::kTooManyOpenFiles:
      return "Too many open files";
    case ErrorKind::kDenied:
      return "File access denied";
    case ErrorKind::kDiskFull:
      return "Disk full";
    default:
      // A kind without a text of its own is told by its bare number: a native_code of 5 gives "I/O
      // error 5".
      return "I/O error " + std::to_string(error.native_code);
  }
}

// Why, in brackets after a file or program.
std::string Reason(const Error& error) {
  // These two kinds get fixed words and leave native_code unused. All others take the system's
  // text for native_code.
  if (error.kind == ErrorKind::kNotARegularFile) return "Not a regular file";
  if (error.kind == ErrorKind::kNotOwned) return "Owned by another user";
  return platform::NativeErrorText(error.native_code);
}

// Gives for example "Cannot open file /home/u/links.txt (<reason>)". The path is made absolute, so
// that a relative name still tells the user which folder was meant.
std::string FileText(std::string_view what, const Error& error) {
  std::error_code ignored;
  // This overload reports failure through the error code instead of throwing, and then returns an
  // empty path. The next line falls back on the path as it was given, so the message names
  // something either way.
  std::filesystem::path full = std::filesystem::absolute(error.path, ignored);
  if (full.empty()) full = error.path;
  return std::string(what) + " " + full.string() + " (" + Reason(error) + ")";
}

// What is wrong with the key, after its path.
std::string KeyProblem(const Error& error) {
  // The operation is tested before the kind, because the same kind reads differently here:
  // kMissing while creating gives "не создан: File not found.", while reading it gives "не
  // найден.".
  if (error.operation == Operation::kCreateKey) {
    return "не создан: " + IoErrorText(error) + ".";
  }
  switch (error.kind) {
    case ErrorKind::kMissing:
      return "не найден.";
    case ErrorKind::kNotARegularFile:
      return "не является файлом.";
    case ErrorKind::kNotOwned:
      return "принадлежит другому пользователю, поэтому Korvel им не "
             "пользуется.";
    // The path is put into the chmod command as it stands, without quoting, so the sentence is
    // meant for reading and not for a shell to run.
    case ErrorKind::kOpenToOthers:
      return "доступен другим пользователям, поэтому Korvel им не "
             "пользуется. Оставьте доступ к нему только себе (chmod 600 " +
             error.path.string() + ").";
    case ErrorKind::kDamaged:
      return "повреждён.";
    default:
      // The remaining kinds share the input/output texts, so kDenied reads "не читается: File
      // access denied.".
      return "не читается: " + IoErrorText(error) + ".";
  }
}

// A sealed password, or the library that seals them.
std::string SealText(const Error& error) {
  // Only for kUnavailable does error.path name the library. The other kinds are told as one
  // sentence without a path, whichever password it was; UnsealFailureText adds which.
  if (error.kind == ErrorKind::kUnavailable) {
    return "Библиотека шифрования " + error.path.string() + " не запустилась.";
  }
  return "Пароль зашифрован ключом другой учётной записи или повреждён.";
}

// The operations that can stop the passwords from being sealed during a save: the sealing itself
// and getting its key. kUnseal is left out, so SettingsErrorText adds no words about encryption to
// it.
bool IsSealing(Operation operation) {
  return operation == Operation::kSeal || operation == Operation::kReadKey ||
         operation == Operation::kCreateKey;
}

}  // namespace

// Chooses the wording by the operation first, and the helpers then look at the kind. The same kind
// can therefore read differently: kDenied gives the system's own words for kOpen, but "File access
// denied" for kRewrite.
std::string ErrorText(const Error& error) {
  switch (error.operation) {
    case Operation::kOpen:
      return FileText("Cannot open file", error);
    case Operation::kCreate:
      return FileText("Cannot create file", error);
    case Operation::kRewrite:
      // What the command log may not be written over is told as a file
      // that cannot be created; a failed write, as the text file's error.
      if (error.kind == ErrorKind::kNotARegularFile ||
          error.kind == ErrorKind::kNotOwned) {
        return FileText("Cannot create file", error);
      }
      // No path is named here, unlike in the case above: a full disk reads just "Disk full".
      return IoErrorText(error);
    case Operation::kRun:
      return "Cannot run " + error.path.string() + " (" + Reason(error) + ")";
    case Operation::kChangeFolder:
      return IoErrorText(error) + ": " + error.path.string();
    case Operation::kReadKey:
    case Operation::kCreateKey:
      // KeyProblem gives the rest of the sentence, its verb and full stop included, so the two
      // parts must be changed together.
      return "Файл ключа паролей " + error.path.string() + " " +
             KeyProblem(error);
    // Both leave the switch for the shared return below. With no default label, an operation added
    // to the enum without a case would also end there and be told as a password problem.
    case Operation::kSeal:
    case Operation::kUnseal:
      break;
  }
  return SealText(error);
}

std::string SettingsErrorText(const Error& error) {
  // An ordinary write failure needs no introduction, since its own text already names the file or
  // the disk.
  if (!IsSealing(error.operation)) return ErrorText(error);
  return "Установки не сохранены: не удалось зашифровать пароли. " +
         ErrorText(error);
}

// At least one of the two errors must be set. With only one, the text below uses the singular and
// takes the proxy's error whenever http_passw is empty, without testing it.
std::string UnsealFailureText(const settings::UnsealFailure& failure) {
  const auto& http = failure.http_passw;
  const auto& proxy = failure.proxy_passw;
  if (http && proxy) {
    std::string text = "Не удалось расшифровать сохранённые пароли.\n";
    // Both for the same reason (a key that cannot be used): said once.
    if (*http == *proxy) {
      // Here the errors are equal, so either would do. With different errors each password gets a
      // line of its own, HTTP first.
      text += "Пароли для HTTP и для прокси: " + ErrorText(*http) + "\n";
    } else {
      text += "Пароль для HTTP: " + ErrorText(*http) + "\n";
      text += "Пароль для прокси: " + ErrorText(*proxy) + "\n";
    }
    return text + "Введите их заново на странице \"HTTP, FTP\".";
  }
  std::string text = "Не удалось расшифровать сохранённый пароль.\n";
  // The conditional covers the whole right-hand side, so exactly one label with its error is
  // added. The line break comes with the closing sentence below.
  text += http ? "Пароль для HTTP: " + ErrorText(*http)
               : "Пароль для прокси: " + ErrorText(*proxy);
  return text + "\nВведите его заново на странице \"HTTP, FTP\".";
}

std::string CopiedCommandText(const platform::ShellCommand& command,
                              platform::Downloader downloader) {
  // Without a left-out password the command is returned unchanged, with no line break at its end.
  if (!command.without_proxy_password) return command.text;
  // cmd.exe's lines end as the system's texts do.
  if (command.shell == platform::CommandShell::kCmd) {
    // The remark stands on its own line after the command, and nothing follows it, so the last
    // line is not ended.
    return command.text + "\r\n" + std::string(kProxyPasswordLeftOutRemark);
  }
  // Every shell other than cmd.exe gets a "#" comment. The two downloaders differ in the settings
  // file and in the option name the user has to write there, hence the choice.
  return command.text + "\n" +
         std::string(downloader == platform::Downloader::kWget2
                         ? kProxyPasswordLeftOutCommentWget2
                         : kProxyPasswordLeftOutComment);
}

// The views returned point at constants of static lifetime, so a caller may keep them.
std::string_view RefusalText(core::StartRefusal refusal) {
  switch (refusal) {
    case core::StartRefusal::kEmptyFolder:
      return kEmptyFolderMessage;
    case core::StartRefusal::kCommandTooLong:
      return kCommandTooLongMessage;
    case core::StartRefusal::kUrlLooksLikeOption:
      return kUrlLooksLikeOptionMessage;
    case core::StartRefusal::kNoFtp:
      return kNoFtpMessage;
    case core::StartRefusal::kNoWget:
      return kWgetMissingMessage;
    case core::StartRefusal::kUnusablePassword:
      return kPasswordUnusableMessage;
    case core::StartRefusal::kNoWgetLauncher:
      // The last refusal is answered by the return after the switch, which gives the function a
      // value on every path. A new refusal without a case would get the launcher's message too.
      break;
  }
  return kWgetLauncherMissingMessage;
}

// Turns the error into its sentence and passes it to the platform's box. The two Show overloads
// end here when their variant holds an Error.
void ShowError(platform::MessageBoxes& boxes, const Error& error) {
  platform::ShowError(boxes, ErrorText(error));
}

void Show(platform::MessageBoxes& boxes, const core::StartProblem& problem) {
  // get_if gives null when the problem is no refusal. What remains must then be an Error, as
  // std::get below throws for any other alternative.
  if (const auto* refusal = std::get_if<core::StartRefusal>(&problem)) {
    return platform::ShowError(boxes, RefusalText(*refusal));
  }
  ShowError(boxes, std::get<Error>(problem));
}

void Show(platform::MessageBoxes& boxes, const core::ViewLogProblem& problem) {
  // A log that does not exist is a notice, not a failure, so it goes straight to the box and
  // bypasses the error wording.
  if (std::holds_alternative<core::NoLogFile>(problem)) {
    return boxes.Show(kNoLogFileMessage, platform::MessageIcon::kNone);
  }
  ShowError(boxes, std::get<Error>(problem));
}

}  // namespace korvel::ui
