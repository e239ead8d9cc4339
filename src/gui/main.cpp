#include <QApplication>
#include <clocale>

#include "workbench.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt takes the user's locale; numbers in files and command lines must
  // keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Korvan"));

  korvan::gui::Workbench workbench;
  int exitCode = 0;
  if (!workbench.Start(QApplication::arguments(), exitCode)) return exitCode;
  return QApplication::exec();
}
