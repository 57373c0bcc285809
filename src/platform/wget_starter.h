// SPDX-License-Identifier: GPL-3.0-or-later
// How wget is started on this system: which program, in which window, and
// how the passwords reach it. A Start finds the downloader once
// (Downloader), asks whether that program can start with its arguments,
// before it writes or remembers anything, then starts that same program:
// nothing is looked up anew in between.
#pragma once

#include <memory>
#include <optional>

#include "platform/downloader.h"
#include "platform/error.h"
#include "platform/launcher.h"
#include "platform/wget_arguments.h"

namespace korvel::platform {

// Why wget cannot start with the arguments, in the order they are asked.
enum class WgetRefusal {
  kNoWget,            // no wget to run
  kUnusablePassword,  // a password that wget could not be given intact
  kNoWgetLauncher,    // nothing to hand the passwords over to wget unseen
};

class WgetStarter {
 public:
  virtual ~WgetStarter() = default;

  // The downloader that a Start runs, found now: the program, and which
  // downloader it is as its --version tells. Where that cannot be asked,
  // Wget 1.x, whose arguments Korvel has always composed. Not found, it has
  // no path.
  virtual DownloaderFound Downloader() const = 0;

  // The first reason the downloader found cannot start with the arguments;
  // none when it can.
  virtual std::optional<WgetRefusal> Refusal(
      const DownloaderFound& downloader,
      const WgetArguments& arguments) const = 0;

  // Starts the program found with the arguments, composed for it, in a
  // window of the mode and returns at once, without waiting for it. Asked
  // after Refusal found none; a program that is gone by then is an error
  // of the operation kRun.
  virtual Status Start(const DownloaderFound& downloader,
                       const WgetArguments& arguments, ShowMode mode) = 0;

  // Removes what earlier runs may have left of passwords handed over to
  // wget; the program does it when it starts and when it ends.
  virtual void ClearLeftovers() = 0;
};

// The running system's, starting its programs with the launcher.
std::unique_ptr<WgetStarter> SystemWgetStarter(ProcessLauncher& launcher);

}  // namespace korvel::platform
