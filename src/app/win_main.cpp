// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program: the system's services, the shell and one Win32
// window per form, until the main window hides.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <optional>
#include <string>

#include "app/services.h"
#include "platform/wide_text.h"
#include "platform/win32_desktop.h"
#include "ui/shell.h"
#include "winview/form_window.h"
#include "winview/message_loop.h"

namespace {

// The first argument after the program's name, split by the system's
// rules: blanks separate, double quotes group and go.
std::optional<std::string> UrlArgument() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return std::nullopt;
  std::optional<std::string> url;
  if (count >= 2) url = korvel::platform::Narrow(arguments[1]);
  LocalFree(arguments);
  return url;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace korvel;
  // The shell's service may hand a document to a component that needs COM.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  app::SystemServices system;
  platform::Win32MessageBoxes messages;
  platform::Win32Clipboard clipboard;
  platform::Win32FilePicker file_picker;
  ui::Shell shell(system.ForShell(messages, clipboard, file_picker));

  controls::Form& form = shell.main_window().form();
  const winview::FormWindow main_window(form);
  // Most runs never open these two.
  const winview::FormWindow chooser(shell.folder_chooser().form(),
                                    {.build_when_shown = true});
  const winview::FormWindow about(shell.about_box().form(),
                                  {.build_when_shown = true});
  shell.FormCreate(UrlArgument());
  form.Show();
  const int code = winview::RunUntilHidden(form);
  CoUninitialize();
  return code;
}
