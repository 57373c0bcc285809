// SPDX-License-Identifier: GPL-3.0-or-later
// The running system's services that the program's windows work with, put
// together once at start-up. Plain code: each program of Korvel's adds its
// own desktop (message boxes, clipboard, file picker) and shares the rest.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/file_picker.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/seal.h"
#include "platform/wget_starter.h"
#include "ui/shell.h"

namespace korvel::app {

class SystemServices {
 public:
  // Also clears what earlier runs left of the passwords they handed over
  // to wget.
  SystemServices();
  // Clears it again, since this run may have left some.
  ~SystemServices();
  SystemServices(const SystemServices&) = delete;
  SystemServices& operator=(const SystemServices&) = delete;

  // The shell's services: the desktop's and these, with the program's files
  // where this system keeps them.
  ui::ShellServices ForShell(platform::MessageBoxes& messages,
                             platform::Clipboard& clipboard,
                             platform::FilePicker& file_picker);

 private:
  std::unique_ptr<platform::ProcessLauncher> launcher_;
  std::unique_ptr<platform::WgetStarter> wget_;
  std::unique_ptr<platform::Sealer> sealer_;
  std::unique_ptr<platform::Folders> folders_;
  std::unique_ptr<platform::CodePage> code_page_;
};

}  // namespace korvel::app
