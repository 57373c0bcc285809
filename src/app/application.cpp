// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/close_on_signals.h"
#include "app/platform_choice.h"
#include "controls/form.h"
#include "platform/launcher.h"
#include "platform/password_handover.h"
#include "platform/paths.h"
#include "platform/wget_passwords.h"
#include "ui/shell.h"
#include "view/desktop_services.h"
#include "view/form_view.h"
#include "view/look.h"
#include "view/qt_text.h"

namespace korvel::app {
namespace {

void ChoosePlatform(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv, argv + argc);
  const auto platform = PreferredPlatform(
      std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"), arguments);
  if (platform) setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}

// The first argument after the program's name; Qt has taken its own
// options out of the arguments by now.
std::optional<std::string> UrlArgument() {
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) return std::nullopt;
  return view::ToStdString(arguments.at(1));
}

// Beside the executable for portable use, then the installed copies, found
// from the executable's folder so that an installed tree may move.
std::vector<std::filesystem::path> HelpFolders() {
  const std::filesystem::path executable = platform::ExecutableFolder();
  if (executable.empty()) return {};
  return {executable,
          (executable / KORVEL_DATA_FROM_BINARY).lexically_normal()};
}

}  // namespace

int Run(int argc, char** argv, std::function<void()> on_shown) {
  platform::ForgetRetiredPasswordVariables();
  // Hand-over files that no korvel-wget took, from this run or an earlier.
  const platform::PasswordHandOver hand_over =
      platform::PasswordHandOver::ForUser(platform::ProcessEnvironment());
  hand_over.RemoveStale();
  ChoosePlatform(argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvel"));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORVEL_DESKTOP_ID));
  QApplication::setQuitOnLastWindowClosed(false);
  view::SetUpApplication(application);

  view::QtMessageBoxes messages;
  platform::PosixLauncher launcher;
  view::QtClipboard clipboard;
  view::QtFilePicker file_picker;
  ui::ShellServices services{
      messages,
      launcher,
      clipboard,
      file_picker,
      platform::LocateProgramFiles(),
      platform::SealKeyPath(platform::ProcessEnvironment())};
  services.help_folders = HelpFolders();
  ui::Shell shell(std::move(services));

  controls::Form& form = shell.main_window().form();
  const view::FormView main_view(form);
  // Most runs never open these two.
  const view::FormView chooser_view(shell.folder_chooser().form(),
                                    {.build_when_shown = true});
  const view::FormView about_view(shell.about_box().form(),
                                  {.build_when_shown = true});
  messages.SetParent(&main_view.window());
  file_picker.SetParent(&main_view.window());

  shell.FormCreate(UrlArgument());

  form.WhenHidden([] { QApplication::quit(); });
  const CloseOnSignals close_on_signals([&form] { form.Close(); });
  // Logging off or shutting down closes the window the same way; when the
  // files cannot be saved, the session is asked to wait.
  QObject::connect(&application, &QGuiApplication::commitDataRequest,
                   [&form](QSessionManager& session) {
                     if (!form.Close() && session.allowsInteraction()) {
                       session.cancel();
                     }
                   });

  form.Show();
  if (on_shown) QTimer::singleShot(0, &application, std::move(on_shown));
  const int status = QApplication::exec();
  hand_over.RemoveStale();
  return status;
}

}  // namespace korvel::app
