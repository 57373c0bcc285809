// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_application.h"

#include <QApplication>
#include <QSessionManager>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/close_on_signals.h"
#include "app/qt_platform_choice.h"
#include "app/services.h"
#include "controls/form.h"
#include "platform/posix/paths.h"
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

// Given first by the desktop entry (which the desktop also runs for
// ftp:// links): a desktop starts programs in the home folder, where
// «[текущая]» must not download, so Korvel moves to the download folder.
// From a terminal Korvel stays in the terminal's folder.
constexpr std::string_view kFromDesktopOption = "--from-desktop";

bool StartedFromDesktop(int argc, char** argv) {
  return argc > 1 && argv[1] == kFromDesktopOption;
}

// The first argument after the program's name and the desktop's option; Qt
// has taken its own options out of the arguments by now.
std::optional<std::string> UrlArgument() {
  QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1 &&
      view::ToStdString(arguments.at(1)) == kFromDesktopOption) {
    arguments.removeAt(1);
  }
  if (arguments.size() < 2) return std::nullopt;
  return view::ToStdString(arguments.at(1));
}

}  // namespace

int Run(int argc, char** argv, std::function<void()> on_shown) {
  if (StartedFromDesktop(argc, argv)) {
    platform::EnterDownloadFolder(platform::ProcessEnvironment());
  }
  SystemServices system;
  ChoosePlatform(argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvel"));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORVEL_DESKTOP_ID));
  QApplication::setQuitOnLastWindowClosed(false);
  view::SetUpApplication(application);

  view::QtMessageBoxes messages;
  view::QtClipboard clipboard;
  view::QtFilePicker file_picker;
  ui::Shell shell(system.ForShell(messages, clipboard, file_picker));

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
  return QApplication::exec();
}

}  // namespace korvel::app
