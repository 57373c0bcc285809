// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win32_program.h"

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "app/services.h"
#include "platform/message_box.h"
#include "platform/win32/wide_text.h"
#include "ui/shell.h"
#include "winview/desktop_services.h"
#include "winview/message_loop.h"
#include "winview/taskbar_entry.h"

namespace korvel::app {
namespace {

// The first argument after the program's name, split by the system's
// rules: blanks separate, double quotes group and go.
std::optional<std::string> UrlArgument() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return std::nullopt;
  std::optional<std::string> url;
  if (count >= 2) url = platform::Narrow(arguments[1]);
  LocalFree(arguments);
  return url;
}

}  // namespace

int RunOnWindows(std::function<void(const winview::FormWindow&)> on_shown) {
  // The shell's service may hand a document to a component that needs COM;
  // the main window takes drops, which need OLE.
  OleInitialize(nullptr);
  SystemServices system;
  winview::Win32MessageBoxes messages;
  winview::Win32Clipboard clipboard;
  winview::Win32FilePicker file_picker;
  ui::Shell shell(system.ForShell(messages, clipboard, file_picker));

  controls::Form& form = shell.main_window().form();
  const winview::TaskbarEntry taskbar_entry(platform::kApplicationTitle);
  // Built once the stored options are read, so as they left it; most runs
  // never open the other two, which the main window owns.
  const winview::FormWindow main_window(
      form, {.build_when_shown = true,
             .owner = [&taskbar_entry] { return taskbar_entry.window(); }});
  const auto owned_by_main = [&main_window] { return main_window.window(); };
  const winview::FormWindow chooser(
      shell.folder_chooser().form(),
      {.build_when_shown = true, .owner = owned_by_main});
  const winview::FormWindow about(
      shell.about_box().form(),
      {.build_when_shown = true, .owner = owned_by_main});
  shell.FormCreate(UrlArgument());
  taskbar_entry.Show();
  form.Show();
  if (on_shown) on_shown(main_window);
  const int code = winview::RunUntilHidden(form);
  OleUninitialize();
  return code;
}

}  // namespace korvel::app
