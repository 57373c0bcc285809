// SPDX-License-Identifier: GPL-3.0-or-later
// Starting wget on a POSIX desktop: `/PATH/TO/wget ARG...` as an argument
// vector (`wget2` where there is no `wget` but a `wget2`), the program found
// for the Start, never through a shell, inside a terminal window when there is
// one (see InTerminalWindow), else on its own. No password stays among the
// arguments, which every user can read: the two password arguments and a
// URL whose login carries a password are handed over to korvel-wget (see
// wget_passwords.h), which gives wget the passwords in a startup file and
// the URL in a URL list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/downloader_detection.h"
#include "platform/posix/launcher.h"
#include "platform/posix/password_handover.h"
#include "platform/wget_launcher_command.h"
#include "platform/wget_passwords.h"
#include "platform/wget_starter.h"

namespace korvel::platform {

// What the program prints on its standard output for --version (at most
// 64 KiB, within a few seconds); nothing when it cannot be run.
std::string VersionText(const std::filesystem::path& program);

class PosixWgetStarter final : public WgetStarter {
 public:
  // `find` looks wget and the terminal up, `find_companion` korvel-wget,
  // `ask` asks the downloader for its --version.
  explicit PosixWgetStarter(
      ProcessLauncher& launcher, ProgramFinder find = &FindProgram,
      ProgramFinder find_companion = &FindCompanionProgram,
      PasswordHandOver hand_over =
          PasswordHandOver::ForUser(ProcessEnvironment()),
      VersionAsker ask = &VersionText);

  // `wget` (or, without one, `wget2`) on PATH, and which downloader it is,
  // as DownloaderDetection tells.
  DownloaderFound Downloader() const override;

  // wget (or wget2) found; then the passwords usable in the downloader's
  // startup file; then, when there are any, korvel-wget found: without it a
  // password could only go on wget's command line.
  std::optional<WgetRefusal> Refusal(
      const DownloaderFound& downloader,
      const WgetArguments& arguments) const override;

  // With korvel-wget the command is `korvel-wget --secrets=HAND_OVER_FILE
  // --window=WINDOW --url=MASKED_URL [--downloader=wget2] WGET ARG...`,
  // without --secrets when there are no passwords (wget_launcher_command.h);
  // without it, `WGET ARG...`; WGET is the downloader's path, made absolute.
  // The hand-over file is written first, and removed again when the command
  // does not start.
  Status Start(const DownloaderFound& downloader,
               const WgetArguments& arguments, ShowMode mode) override;

  // Wipes the variables in which earlier versions handed the passwords
  // over, and removes the hand-over files that no korvel-wget took.
  void ClearLeftovers() override;

 private:
  // What runs wget with the arguments: korvel-wget, when it is there, with
  // the hand-over file when there is one; in a terminal when there is one.
  LaunchRequest Command(
      const DownloaderFound& wget,
      const std::optional<std::filesystem::path>& wget_launcher,
      const std::optional<std::filesystem::path>& hand_over_file,
      const WgetArguments& arguments, std::vector<std::string> command_line,
      ShowMode mode) const;

  ProcessLauncher& launcher_;
  ProgramFinder find_;
  ProgramFinder find_companion_;
  PasswordHandOver hand_over_;
  mutable DownloaderDetection detection_;
};

// What of the arguments may stand on wget's command line, and what goes to
// korvel-wget instead: the passwords for wget's startup file, a URL with
// its password for wget's URL list, with the user's list file after it.
struct WgetHandOver {
  std::vector<std::string> command_line;
  WgetSecrets secrets;
};
WgetHandOver SeparatePasswords(const WgetArguments& arguments);

}  // namespace korvel::platform
