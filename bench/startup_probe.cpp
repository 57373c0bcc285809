// The korvel program itself, which writes one line to its standard output
// once its window is shown and the start-up events are handled, then ends.
#include <unistd.h>

#include <QApplication>

#include "app/application.h"

int main(int argc, char** argv) {
  return korvel::app::Run(argc, argv, [] {
    static constexpr char kShown[] = "shown\n";
    (void)!write(STDOUT_FILENO, kShown, sizeof kShown - 1);
    QApplication::quit();
  });
}
