#include "app/application.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "app/platform_choice.h"
#include "controls/form.h"
#include "ui/main_window.h"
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

}  // namespace

int Run(int argc, char** argv, std::function<void()> on_shown) {
  ChoosePlatform(argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvel"));
  view::SetUpApplication(application);

  ui::MainWindow main_window;
  controls::Form& form = main_window.form();
  // Qt has taken its own options out of the arguments by now.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    main_window.options().url.SetText(view::ToStdString(arguments.at(1)));
  }

  const view::FormView main_view(form);
  form.AddObserver(
      [&form](controls::Control& control, controls::Property property) {
        if (&control == &form && property == controls::Property::kVisible &&
            !form.visible()) {
          QApplication::quit();
        }
      });
  form.Show();
  if (on_shown) QTimer::singleShot(0, &application, std::move(on_shown));
  return QApplication::exec();
}

}  // namespace korvel::app
