#pragma once
// The main window: a multiple-document area with the project explorers and
// result tables, the menus and toolbar built from the command tables, and
// the routing of each command to the active window, its document, this
// window and the application.

#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "command_target.h"
#include "commands/menus.h"

class QMenu;
class QAction;
class QTimer;

namespace korvan::gui {

class ProjectDocument;
class TableWindow;
class Workbench;

// Whether two paths name one file, however they are written.
bool IsSameFile(const std::string& one, const std::string& other);

class MainWindow : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  explicit MainWindow(Workbench& workbench);
  ~MainWindow() override;

  void addProjectWindow(ProjectDocument& document);
  void removeProjectWindow(ProjectDocument& document);
  // A table or text window, placed in the cascade and made active.
  void addDocumentWindow(QWidget* content);
  void activate(ProjectDocument& document);
  void activateWindowOf(QWidget* content);
  QMdiArea* mdiArea() const { return mdiArea_; }

  // The open window of the kind that shows the file, if any.
  template <typename Window>
  Window* findShown(const std::string& path,
                    const std::function<bool(const Window&)>& accept = nullptr) const {
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
      auto* shown = qobject_cast<Window*>(window->widget());
      if (shown != nullptr && IsSameFile(shown->path(), path) && (!accept || accept(*shown))) {
        return shown;
      }
    }
    return nullptr;
  }

  // The targets a command goes to, in order: view, document, this window,
  // the application.
  std::vector<CommandTarget*> route() const;
  bool canRun(int id) const;
  // Runs the command on the first target that handles it, if enabled.
  void dispatch(int id);
  // Enabling and check marks of every menu entry and toolbar button.
  void updateCommandUi();
  void updateRecentFiles();
  // The Window menu's list of open windows, the active one checked.
  void updateWindowList();
  // "Korvan - " and the active document's name.
  void updateTitle();
  // What idle time does: window titles, then the command states.
  void onIdle();

  // The first action showing this command in the current menu bar.
  QAction* menuAction(int id) const;
  ProjectDocument* activeProject() const;
  TableWindow* activeTable() const;

  bool handlesCommand(int id) const override;
  bool commandEnabled(int id) const override;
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
  // Cascades a new window inside the area; before the main window first
  // shows, its area has no size yet and the window waits.
  void place(QMdiSubWindow* window);

  Workbench& workbench_;
  QMdiArea* mdiArea_;
  QToolBar* toolbar_ = nullptr;
  QList<QMenu*> emptyFrameMenus_;
  QList<QMenu*> documentMenus_;
  QMap<int, QList<QAction*>> emptyFrameActions_;
  QMap<int, QList<QAction*>> documentActions_;
  QMap<int, QList<QAction*>> otherActions_;  // toolbar and accelerators
  std::vector<QMenu*> recentMenus_;
  std::vector<QMenu*> windowMenus_;
  bool showingDocumentMenu_ = false;
  QTimer* idleTimer_;
  QList<QPointer<QMdiSubWindow>> unplaced_;
};

}  // namespace korvan::gui
