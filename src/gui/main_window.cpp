/*
 * Hosts the workbench's windows in an MDI area and turns menu, toolbar and shortcut actions into
 * command ids. Two menu bars are built up front, one for an empty frame and one for when any
 * sub-window is open, and showMenuBarFor swaps between them. Each action carries its command id.
 * dispatch and updateCommandUi walk the same route: the active sub-window's content (and an
 * explorer's document), then this window, then the workbench. The first target that handles an id
 * decides it. A timer refreshes titles and action states every 250 ms, and new sub-windows are
 * placed by cascading once the frame is visible.
 */
#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "commands/command_ids.h"
#include "explorer_window.h"
#include "project_document.h"
#include "paths/paths.h"
#include "table_window.h"
#include "standard_icons.h"
#include "text_window.h"
#include "window_placement.h"
#include "workbench.h"

namespace korvan::gui {

namespace {

// Menu and accelerator texts are UTF-8 views that need not end in a null, so the length is passed.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// These two ids are check items that mirror toolbar and status-bar visibility in commandChecked.
bool IsViewToggle(int id) { return id == cmd::ViewToolbar || id == cmd::ViewStatusBar; }

// Commands on the sub-window list; commandEnabled allows them only while at least one sub-window
// exists.
bool IsWindowCommand(int id) {
  return id == cmd::WindowCascade || id == cmd::WindowTile || id == cmd::NextPane ||
         id == cmd::PrevPane;
}

constexpr const char* kTitle = "Korvan";
// Share of the work area a new table or text window takes, and the
// explorer's share of its width.
constexpr double kDocumentShare = 0.7;
// For example, a 1000×600 area gives a new table 700×420 and the explorer 300×600.
constexpr double kExplorerShare = 0.3;

}  // namespace

// Compares the paths after resolving them. When the file exists, its canonical path is used, with
// links and ".." resolved; otherwise the absolute path is used. So "a/../b.txt" and "b.txt" match
// when both are relative to the same folder.
bool IsSameFile(const std::string& one, const std::string& other) {
  const auto normal = [](const std::string& path) {
    const QFileInfo file(QString::fromLocal8Bit(path));
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
  };
  return normal(one) == normal(other);
}

MainWindow::MainWindow(Workbench& workbench)
    : workbench_(workbench), mdiArea_(new QMdiArea(this)), idleTimer_(new QTimer(this)) {
  setWindowTitle(QString::fromLatin1(kTitle));
  setCentralWidget(mdiArea_);
  resize(1200, 800);
  buildMenuBars();
  buildToolbar();
  buildAccelerators();
  statusBar()->showMessage(QStringLiteral("Ready"));
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(indicator), this));
  }
  // Whenever activation changes, including when the last window closes, the menu bar follows
  // whether any sub-window remains, and the title and action states are redone.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
    showMenuBarFor(!mdiArea_->subWindowList().isEmpty());
    updateTitle();
    updateCommandUi();
  });
  // The frame starts with the empty-frame menus.
  showMenuBarFor(false);
  // Titles and command states follow the projects while the window idles.
  connect(idleTimer_, &QTimer::timeout, this, &MainWindow::onIdle);
  // The idle timer keeps running until the destructor stops it.
  idleTimer_->start(250);
}

MainWindow::~MainWindow() {
  // Closing sub-windows while the base class tears down must not reach us.
  disconnect(mdiArea_, nullptr, this, nullptr);
  idleTimer_->stop();
}

// Builds one menu and its submenus recursively. Each command action is filed under its id in
// actions, so the same id appearing in several menus is updated together. Recent-files and
// window-list entries become marker separators whose data names the section, and the menu
// registers to refill that section on aboutToShow. Every menu recomputes command states before it
// shows.
QMenu* MainWindow::buildMenu(const MenuEntry& entry, QMap<int, QList<QAction*>>& actions,
                             std::vector<QMenu*>& recentMenus) {
  auto* menu = new QMenu(Text(entry.text), this);
  connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateCommandUi);
  for (const MenuEntry& child : entry.children) {
    switch (child.kind) {
      case MenuEntry::Separator:
        menu->addSeparator();
        break;
      case MenuEntry::Submenu:
        menu->addMenu(buildMenu(child, actions, recentMenus));
        break;
      case MenuEntry::RecentFiles: {
        // Recent files are listed in a section of their own, rebuilt on
        // change and read again before the menu shows: another running
        // workbench may have rewritten the list.
        auto* marker = menu->addSeparator();
        marker->setVisible(false);
        // The invisible marker's data lets updateRecentFiles find where to insert the files.
        marker->setData(QStringLiteral("recent"));
        recentMenus.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateRecentFiles);
        break;
      }
      case MenuEntry::WindowList: {
        auto* marker = menu->addSeparator();
        // The window-list marker stays visible as the separator above the window entries.
        marker->setData(QStringLiteral("windows"));
        windowMenus_.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateWindowList);
        break;
      }
      case MenuEntry::Command: {
        QAction* action = menu->addAction(Text(child.text));
        action->setData(child.id);
        // These ids show a check mark, whose state comes from their target's commandChecked.
        if (IsViewToggle(child.id) || child.id == cmd::NewlinesInFasta ||
            child.id == cmd::CopyCommandsToClipboard) {
          action->setCheckable(true);
        }
        const int id = child.id;
        connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
        actions[child.id].append(action);
        break;
      }
    }
  }
  return menu;
}

// Both bars share one list of recent menus, so a recent section in either bar is refilled.
void MainWindow::buildMenuBars() {
  std::vector<QMenu*> recent;
  for (const MenuEntry& top : EmptyFrameMenu()) {
    emptyFrameMenus_.append(buildMenu(top, emptyFrameActions_, recent));
  }
  for (const MenuEntry& top : DocumentMenu()) {
    documentMenus_.append(buildMenu(top, documentActions_, recent));
  }
  recentMenus_ = recent;
  updateRecentFiles();
}

// A zero id marks a separator. Each button uses the named theme icon with a standard style pixmap
// as fallback, and dispatches its id like a menu entry.
void MainWindow::buildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Toolbar"));
  toolbar_->setIconSize(QSize(16, 15));
  struct Button {
    int id;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
    const char* tip;
  };
  const std::vector<Button> buttons = {
      {cmd::FileNew, "document-new", QStyle::SP_FileIcon, "New"},
      {cmd::FileOpen, "document-open", QStyle::SP_DialogOpenButton, "Open"},
      {cmd::FileSave, "document-save", QStyle::SP_DialogSaveButton, "Save"},
      {0, nullptr, {}, nullptr},
      {cmd::EditCut, "edit-cut", QStyle::SP_TrashIcon, "Cut"},
      {cmd::EditCopy, "edit-copy", QStyle::SP_FileDialogDetailedView, "Copy"},
      {cmd::EditPaste, "edit-paste", QStyle::SP_FileDialogContentsView, "Paste"},
      {0, nullptr, {}, nullptr},
      {cmd::FilePrint, "document-print", QStyle::SP_ComputerIcon, "Print"},
      {cmd::AppAbout, "help-about", QStyle::SP_MessageBoxQuestion, "About"},
  };
  for (const Button& button : buttons) {
    if (button.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* action = toolbar_->addAction(ThemeIcon(button.themeIcon, button.fallback, *style()),
                                          QString::fromLatin1(button.tip));
    action->setData(button.id);
    const int id = button.id;
    connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
    // Toolbar and shortcut actions go in otherActions_, which is updated whichever menu bar is
    // showing.
    otherActions_[button.id].append(action);
  }
}

// Several key sequences for one id become the shortcuts of a single action. The action is added to
// the window itself, so its shortcuts work without being in any menu.
void MainWindow::buildAccelerators() {
  QMap<int, QList<QKeySequence>> keys;
  for (const Accelerator& accelerator : Accelerators()) {
    keys[accelerator.id].append(QKeySequence(Text(accelerator.keys)));
  }
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
    auto* action = new QAction(this);
    action->setShortcuts(it.value());
    action->setData(it.key());
    const int id = it.key();
    connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
    addAction(action);
    otherActions_[it.key()].append(action);
  }
}

// Removes earlier window entries (data "window") and appends one checkable entry per sub-window in
// list order, checked for the active one. The tenth window is listed as "10 title", with no
// mnemonic.
void MainWindow::updateWindowList() {
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  for (QMenu* menu : windowMenus_) {
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == QStringLiteral("window")) {
        menu->removeAction(action);
        action->deleteLater();
      }
    }
    for (int i = 0; i < windows.size(); ++i) {
      QMdiSubWindow* window = windows[i];
      // The first nine take their number as the mnemonic.
      const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
      auto* action = new QAction(number + QLatin1Char(' ') + window->windowTitle(), menu);
      action->setData(QStringLiteral("window"));
      action->setCheckable(true);
      action->setChecked(window == mdiArea_->activeSubWindow());
      // The QPointer keeps a window that closed while the menu was open from being touched.
      connect(action, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
        if (target) activateWindowOf(target->widget());
      });
      menu->addAction(action);
    }
  }
}

// The title names the active project, with " *" when it is modified, or the file name of an active
// table or text window; otherwise it is just the program name, e.g. "Korvan - genes.txt". It is
// set only when it changes, because the idle timer calls this often.
void MainWindow::updateTitle() {
  QString name;
  if (ProjectDocument* project = activeProject()) {
    name = project->displayName();
    if (project->project().isModified()) name += QStringLiteral(" *");
  } else if (TableWindow* table = activeTable()) {
    name = QString::fromLocal8Bit(FileNameOf(table->path()));
  } else if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
    if (auto* text = qobject_cast<TextWindow*>(active->widget())) {
      name = QString::fromLocal8Bit(FileNameOf(text->path()));
    }
  }
  const QString title = name.isEmpty() ? QString::fromLatin1(kTitle)
                                       : QStringLiteral("%1 - %2").arg(QString::fromLatin1(kTitle), name);
  if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::showMenuBarFor(bool documentOpen) {
  // The rebuild is skipped when the wanted bar is already shown, but a bar with no menus yet is
  // always filled.
  if (documentOpen == showingDocumentMenu_ && !menuBar()->actions().isEmpty()) return;
  showingDocumentMenu_ = documentOpen;
  menuBar()->clear();
  for (QMenu* menu : documentOpen ? documentMenus_ : emptyFrameMenus_) menuBar()->addMenu(menu);
}

// Rebuilds the recent entries: the old ones are removed and the files are inserted in order right
// after the marker, numbered from 1. For example, "a&b.prj" becomes "&1 a&&b.prj" and shows as "1
// a&b.prj", with 1 as its mnemonic.
void MainWindow::updateRecentFiles() {
  const QStringList files = workbench_.recentFiles();
  for (QMenu* menu : recentMenus_) {
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == QStringLiteral("recent-file")) {
        menu->removeAction(action);
        action->deleteLater();
      }
    }
    QAction* marker = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == QStringLiteral("recent")) marker = action;
    }
    const QList<QAction*> all = menu->actions();
    // With no marker found, indexOf gives -1 and the entries go before the first action.
    const int at = static_cast<int>(all.indexOf(marker));
    // When the marker is last, before is null and insertAction appends.
    QAction* before = at + 1 < all.size() ? all[at + 1] : nullptr;
    for (int i = 0; i < files.size(); ++i) {
      // An "&" of the path is shown, not taken as a mnemonic.
      QString shown = files[i];
      shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
      auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), menu);
      action->setData(QStringLiteral("recent-file"));
      connect(action, &QAction::triggered, this, [this, path = files[i]] { workbench_.openRecentFile(path); });
      menu->insertAction(before, action);
    }
  }
}

// Only an explorer sub-window counts as an active project.
ProjectDocument* MainWindow::activeProject() const {
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  if (active == nullptr) return nullptr;
  auto* explorer = qobject_cast<ExplorerWindow*>(active->widget());
  return explorer != nullptr ? &explorer->document() : nullptr;
}

TableWindow* MainWindow::activeTable() const {
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  return active == nullptr ? nullptr : qobject_cast<TableWindow*>(active->widget());
}

// The order matters: the active content comes first, then an explorer's project document, then
// this window, then the workbench. The first target that handles an id owns it.
std::vector<CommandTarget*> MainWindow::route() const {
  std::vector<CommandTarget*> targets;
  if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
    if (auto* explorer = qobject_cast<ExplorerWindow*>(active->widget())) {
      targets.push_back(explorer);
      targets.push_back(&explorer->document());
    } else if (auto* table = qobject_cast<TableWindow*>(active->widget())) {
      targets.push_back(table);
    } else if (auto* text = qobject_cast<TextWindow*>(active->widget())) {
      targets.push_back(text);
    }
  }
  targets.push_back(const_cast<MainWindow*>(this));
  targets.push_back(&workbench_);
  return targets;
}

// While a tool runs, only Exit is allowed.
bool MainWindow::allowedNow(int id) const {
  return !workbench_.toolRunning() || id == cmd::AppExit;
}

// The first handler's enabled state decides, even when a later target would enable the command.
bool MainWindow::canRun(int id) const {
  if (!allowedNow(id)) return false;
  for (CommandTarget* target : route()) {
    if (target->handlesCommand(id)) return target->commandEnabled(id);
  }
  return false;
}

// A disabled first handler ends the search, so the command is not passed further along. Action
// states are refreshed after every dispatch.
void MainWindow::dispatch(int id) {
  if (!allowedNow(id)) return;
  for (CommandTarget* target : route()) {
    if (!target->handlesCommand(id)) continue;
    if (target->commandEnabled(id)) target->runCommand(id);
    break;
  }
  updateCommandUi();
}

// For each id, the first target on the route that handles it sets the enabled and checked states;
// an id no target handles is disabled and unchecked. Only the shown bar's actions and the toolbar
// and shortcut actions are updated here. The other bar's actions are brought up to date when that
// bar is shown, through its menus' aboutToShow.
void MainWindow::updateCommandUi() {
  const auto route = this->route();
  const auto update = [&](const QMap<int, QList<QAction*>>& actions) {
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
      bool enabled = false;
      std::optional<bool> checked;
      for (CommandTarget* target : route) {
        if (!target->handlesCommand(it.key())) continue;
        enabled = allowedNow(it.key()) && target->commandEnabled(it.key());
        checked = target->commandChecked(it.key());
        break;
      }
      for (QAction* action : it.value()) {
        action->setEnabled(enabled);
        if (action->isCheckable()) action->setChecked(checked.value_or(false));
      }
    }
  };
  update(showingDocumentMenu_ ? documentActions_ : emptyFrameActions_);
  update(otherActions_);
}

void MainWindow::onIdle() {
  // Each project updates its own title first, then this window's title and action states are
  // redone.
  for (const auto& document : workbench_.projects()) document->updateTitle();
  updateTitle();
  updateCommandUi();
}

// Returns the first action for the id in the menu bar being shown, or null.
QAction* MainWindow::menuAction(int id) const {
  const auto& actions = showingDocumentMenu_ ? documentActions_ : emptyFrameActions_;
  const auto found = actions.find(id);
  return found == actions.end() || found->isEmpty() ? nullptr : found->front();
}

// This window itself handles only the view toggles and window arrangement.
bool MainWindow::handlesCommand(int id) const { return IsViewToggle(id) || IsWindowCommand(id); }

bool MainWindow::commandEnabled(int id) const {
  return !IsWindowCommand(id) || !mdiArea_->subWindowList().isEmpty();
}

std::optional<bool> MainWindow::commandChecked(int id) const {
  if (id == cmd::ViewToolbar) return toolbar_->isVisible();
  if (id == cmd::ViewStatusBar) return statusBar()->isVisible();
  return std::nullopt;
}

void MainWindow::runCommand(int id) {
  if (id == cmd::ViewToolbar) toolbar_->setVisible(!toolbar_->isVisible());
  if (id == cmd::ViewStatusBar) statusBar()->setVisible(!statusBar()->isVisible());
  if (id == cmd::WindowCascade) mdiArea_->cascadeSubWindows();
  if (id == cmd::WindowTile) mdiArea_->tileSubWindows();
  if (id == cmd::NextPane) mdiArea_->activateNextSubWindow();
  if (id == cmd::PrevPane) mdiArea_->activatePreviousSubWindow();
}

// A window added before the frame is shown is queued and placed in showEvent, because the area has
// no real size yet. The explorer asks for 30% of the width at full height and other windows for
// 70% of both dimensions. CascadePlace receives the placed windows' geometries and the title-bar
// height as its step.
void MainWindow::place(QMdiSubWindow* window) {
  if (!isVisible()) {
    unplaced_.append(window);
    return;
  }
  const QSize area = mdiArea_->viewport()->size();
  // The explorer wants the left part of the area at full height; other
  // windows most of the area.
  const QSize wanted = qobject_cast<ExplorerWindow*>(window->widget()) != nullptr
                           ? QSize(static_cast<int>(area.width() * kExplorerShare), area.height())
                           : area * kDocumentShare;
  QList<QRect> taken;
  for (QMdiSubWindow* other : mdiArea_->subWindowList()) {
    // Windows still in the queue have not been placed, so their geometry is left out.
    if (other != window && !unplaced_.contains(other)) taken.append(other->geometry());
  }
  const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  window->setGeometry(CascadePlace(wanted, area, taken, step));
}

// The sub-window is deleted when closed, and its title follows the document's titleChanged signal.
void MainWindow::addProjectWindow(ProjectDocument& document) {
  auto* explorer = new ExplorerWindow(document);
  document.setExplorer(explorer);
  QMdiSubWindow* window = mdiArea_->addSubWindow(explorer);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(document.title());
  connect(&document, &ProjectDocument::titleChanged, window, &QMdiSubWindow::setWindowTitle);
  window->show();
  place(window);
  mdiArea_->setActiveSubWindow(window);
  showMenuBarFor(true);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // In the order they were opened, each with the ones before it placed.
  while (!unplaced_.isEmpty()) {
    // The QPointer skips a window that was closed before the frame was shown.
    const QPointer<QMdiSubWindow> window = unplaced_.takeFirst();
    if (window) place(window);
  }
}

// The explorer is detached first, so it no longer touches the document. When the close came from
// the person through the explorer's closeEvent, the sub-window is already closing and is left
// alone. Otherwise it is removed from the area and deleted once control returns to the event loop.
// The menu bar then falls back to the empty-frame menus if no sub-window remains.
void MainWindow::removeProjectWindow(ProjectDocument& document) {
  ExplorerWindow* explorer = document.explorer();
  if (explorer == nullptr) return;
  document.setExplorer(nullptr);
  const bool closedByPerson = explorer->isClosing();
  explorer->detach();
  auto* window = qobject_cast<QMdiSubWindow*>(explorer->parentWidget());
  // A window the person is closing closes by itself.
  if (window != nullptr && !closedByPerson) {
    mdiArea_->removeSubWindow(window);
    window->deleteLater();
  }
  showMenuBarFor(!mdiArea_->subWindowList().isEmpty());
}

// Table and text windows get the same close-deletes and cascade placement as an explorer.
void MainWindow::addDocumentWindow(QWidget* content) {
  QMdiSubWindow* window = mdiArea_->addSubWindow(content);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  place(window);
  mdiArea_->setActiveSubWindow(window);
  showMenuBarFor(true);
}

// Restores a minimized window before activating it; content that is not inside a sub-window is
// ignored.
void MainWindow::activateWindowOf(QWidget* content) {
  auto* window = qobject_cast<QMdiSubWindow*>(content->parentWidget());
  if (window == nullptr) return;
  if (window->isMinimized()) window->showNormal();
  mdiArea_->setActiveSubWindow(window);
}

void MainWindow::activate(ProjectDocument& document) {
  if (ExplorerWindow* explorer = document.explorer()) activateWindowOf(explorer);
}

// While a tool runs, the close is refused and the workbench asks the person instead. Otherwise
// each project must agree to close, and the first refusal keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (workbench_.toolRunning()) {
    event->ignore();
    workbench_.askToExitDuringRun();
    return;
  }
  for (const auto& document : workbench_.projects()) {
    if (!document->canClose()) {
      event->ignore();
      return;
    }
  }
  event->accept();
}

}  // namespace korvan::gui
