#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <clocale>

#include "explorer_window.h"
#include "project/project.h"
#include "project_document.h"
#include "table_window.h"
#include "workbench.h"

namespace {

// A hidden option for the README's picture: "--screenshot FILE" renders the
// main window into the PNG file and exits.
constexpr auto kScreenshotOption = "--screenshot";
constexpr int kScreenshotWidth = 1100;
constexpr int kScreenshotHeight = 700;
constexpr int kScreenshotDelayMs = 500;  // lets the windows lay themselves out

// The picture shows the workspace named on the command line in front, its
// tree open, and its first region file as a table beside the tree.
void ShowWorkspace(korvan::gui::Workbench& workbench) {
  if (workbench.projects().empty()) return;
  korvan::gui::ProjectDocument& document = *workbench.projects().front();
  korvan::gui::ExplorerWindow* explorer = document.explorer();
  auto* explorerWindow =
      explorer != nullptr ? qobject_cast<QMdiSubWindow*>(explorer->parentWidget()) : nullptr;
  if (explorerWindow == nullptr) return;
  explorer->tree()->expandAll();
  const auto regions = document.project().RegionsCOD();
  korvan::gui::TableWindow* table =
      regions.empty() ? nullptr
                      : workbench.openTable(regions.front()->filePath, korvan::TableKind::COD,
                                            &document.project());
  auto* tableWindow =
      table != nullptr ? qobject_cast<QMdiSubWindow*>(table->parentWidget()) : nullptr;
  if (tableWindow != nullptr) {
    const QRect tree = explorerWindow->geometry();
    const QSize area = explorerWindow->mdiArea()->viewport()->size();
    tableWindow->setGeometry(tree.right() + 1, tree.top(), area.width() - tree.right() - 1,
                             tree.height());
  }
  explorerWindow->mdiArea()->setActiveSubWindow(explorerWindow);
}

void TakeScreenshotSoon(korvan::gui::Workbench& workbench, const QString& file) {
  workbench.mainWidget()->resize(kScreenshotWidth, kScreenshotHeight);
  // The work area takes its new size once the events of the resize are seen.
  QApplication::processEvents();
  ShowWorkspace(workbench);
  QTimer::singleShot(kScreenshotDelayMs, &workbench, [&workbench, file] {
    const bool saved = workbench.mainWidget()->grab().save(file, "PNG");
    QApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt takes the user's locale; numbers in files and command lines must
  // keep the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Korvan"));

  QStringList arguments = QApplication::arguments();
  QString screenshot;
  if (arguments.size() > 2 && arguments.at(1) == QLatin1String(kScreenshotOption)) {
    screenshot = arguments.at(2);
    arguments.remove(1, 2);
  }

  korvan::gui::Workbench workbench;
  int exitCode = 0;
  if (!workbench.Start(arguments, exitCode)) return exitCode;
  if (!screenshot.isEmpty()) TakeScreenshotSoon(workbench, screenshot);
  return QApplication::exec();
}
