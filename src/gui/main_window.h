#pragma once
// The main window: a multiple-document area with the project explorers and
// result tables, the menus and toolbar built from the command tables, and
// the routing of each command to the active window, its document, this
// window and the application.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <vector>

#include "command_target.h"
#include "commands/menus.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QTimer;

namespace korvan::gui {

class ProjectDocument;
class TableWindow;
class Workbench;

class MainWindow : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  explicit MainWindow(Workbench& workbench);
  ~MainWindow() override;

  void addProjectWindow(ProjectDocument& document);
  void removeProjectWindow(ProjectDocument& document);
  void addTableWindow(TableWindow* table);
  void activate(ProjectDocument& document);
  QMdiArea* mdiArea() const { return mdiArea_; }

  // The targets a command goes to, in order: view, document, this window,
  // the application.
  std::vector<CommandTarget*> route() const;
  bool canRun(int id) const;
  // Runs the command on the first target that handles it, if enabled.
  void dispatch(int id);
  // Enabling and check marks of every menu entry and toolbar button.
  void updateCommandUi();
  void updateRecentFiles();
  // What idle time does: window titles, then the command states.
  void onIdle();

  // The first action showing this command in the current menu bar.
  QAction* menuAction(int id) const;
  ProjectDocument* activeProject() const;
  TableWindow* activeTable() const;

  bool handlesCommand(int id) const override;
  std::optional<bool> commandChecked(int id) const override;
  void runCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QMenu* buildMenu(const MenuEntry& entry, QMap<int, QList<QAction*>>& actions,
                   std::vector<QMenu*>& recentMenus);
  void buildMenuBars();
  void buildToolbar();
  void buildAccelerators();
  void showMenuBarFor(bool documentOpen);
  // While a tool runs only Exit may start, and it asks first.
  bool allowedNow(int id) const;
  void placeExplorer(QMdiSubWindow* window);

  Workbench& workbench_;
  QMdiArea* mdiArea_;
  QToolBar* toolbar_ = nullptr;
  QList<QMenu*> emptyFrameMenus_;
  QList<QMenu*> documentMenus_;
  QMap<int, QList<QAction*>> emptyFrameActions_;
  QMap<int, QList<QAction*>> documentActions_;
  QMap<int, QList<QAction*>> otherActions_;  // toolbar and accelerators
  std::vector<QMenu*> recentMenus_;
  bool showingDocumentMenu_ = false;
  QTimer* idleTimer_;
  QList<QPointer<QMdiSubWindow>> unplacedExplorers_;
};

}  // namespace korvan::gui
