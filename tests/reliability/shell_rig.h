// SPDX-License-Identifier: GPL-3.0-or-later
// The shell as a user meets it, without a display: its files at chosen
// places, recording desktop services and a downloader that is only
// recorded. Used in the test process and, for faults that need another
// user, in the helper program run as that user.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doubles.h"
#include "platform/files.h"
#include "platform/posix/folders.h"
#include "platform/posix/seal.h"
#include "platform/posix/wget_starter.h"
#include "ui/shell.h"

namespace korvel::testing {

// The files that the program writes.
enum class Written {
  kSettings,
  kUrlHistory,
  kFolderHistory,
  kCommandLog,
  kSealKey
};

std::string NameOf(Written file);
Written WrittenNamed(const std::string& name);

struct FilePlaces {
  std::filesystem::path settings;
  std::filesystem::path url_history;
  std::filesystem::path folder_history;
  std::filesystem::path command_log;
  std::filesystem::path seal_key;

  // Every file in one folder, under its usual name.
  static FilePlaces In(const std::filesystem::path& folder);
  std::filesystem::path& operator[](Written file);
};

class ShellRig {
 public:
  // Opens the main window over the files (as a portable installation, so
  // that no folder is made), types a new URL and folder and prepares what
  // writes `file`: Start with the command log on for the command log, a
  // password to seal for the key; for the other files Start is pressed once
  // here, so that the histories change.
  ShellRig(const FilePlaces& places, Written file,
           platform::Files file_layer = {});

  // Does what writes the file: Start for the command log, else closing the
  // main window. True when it went through: wget was started, or the
  // window closed.
  bool Attempt();

  // The message boxes shown since the last call.
  std::vector<RecordingMessageBoxes::Shown> TakeMessages();

 private:
  Written file_;
  RecordingMessageBoxes messages_;
  RecordingLauncher launcher_;
  FakeClipboard clipboard_;
  RecordingFilePicker picker_;
  std::unique_ptr<platform::PosixWgetStarter> wget_;
  std::unique_ptr<platform::SodiumSealer> sealer_;
  platform::PosixFolders folders_;
  std::unique_ptr<ui::Shell> shell_;
};

}  // namespace korvel::testing
