// The smallest Qt Widgets program that shows a window of the main window's
// size with as many plain widgets as it has controls; the yardstick of the
// start-up benchmark. Writes one line once shown and idle, then ends.
#include <unistd.h>

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int widgets = argc > 1 ? std::atoi(argv[1]) : 100;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setMenuBar(new QMenuBar(&window));
  auto* client = new QWidget(&window);
  client->setFixedSize(427, 256);
  layout->addWidget(client);
  for (int i = 0; i < widgets; ++i) {
    (new QWidget(client))->setGeometry((i * 17) % 400, (i * 7) % 240, 20, 10);
  }
  window.show();
  QTimer::singleShot(0, [] {
    static constexpr char kShown[] = "shown\n";
    (void)!write(STDOUT_FILENO, kShown, sizeof kShown - 1);
    QApplication::quit();
  });
  return QApplication::exec();
}
