/*
 * Owns the main window, the platform layer and the open project documents, and routes
 * application-level commands. Start opens any project named on the command line, finds the
 * installation and starts the display server. The server's port is then checked in the background
 * by a future that a timer polls. Each tool run gets a progress monitor whose window is tracked,
 * so an exit asked during a run waits for the run to end. Tables and text files open in document
 * windows, and a window already showing the same path is reused.
 */
#include "workbench.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "annotation/annotation_source_choice.h"
#include "commands/command_ids.h"
#include "dialogs/about_dialog.h"
#include "dialogs/tool_check_dialog.h"
#include "dialogs/netaffx_config_dialog.h"
#include "dialogs/netaffx_import_dialog.h"
#include "install/installation_discovery.h"
#include "install/program_folder.h"
#include "install/restart_server.h"
#include "main_window.h"
#include "print_setup.h"
#include "project/project.h"
#include "project_document.h"
#include "qt_platform.h"
#include "run_progress.h"
#include "runner/current_folder.h"
#include "table/table_document.h"
#include "table_window.h"
#include "text_window.h"
#include "user_settings.h"

namespace korvan::gui {

namespace {

// How long a server just started may take before it listens.
constexpr auto kServerStartPatience = std::chrono::seconds(3);
// How long a port is asked before the server starts: nothing listening
// answers at once, a server within milliseconds.
constexpr auto kPortAskTimeout = std::chrono::milliseconds(500);

}  // namespace

Workbench::Workbench(PlatformFactory platformFactory) : serverCheckPoll_(new QTimer(this)) {
  // Without a factory the Qt platform is used. The platform and the main window are created after
  // the timer and take a reference to this object.
  platform_ = platformFactory ? platformFactory(*this) : std::make_unique<QtPlatform>(*this);
  mainWindow_ = std::make_unique<MainWindow>(*this);
  connect(serverCheckPoll_, &QTimer::timeout, this, &Workbench::checkStartedServer);
}

Workbench::~Workbench() {
  // Windows first: they point into the projects.
  mainWindow_.reset();
  projects_.clear();
}

QWidget* Workbench::mainWidget() { return mainWindow_.get(); }

bool Workbench::Start(const QStringList& arguments, int& exitCode) {
  exitCode = 0;
  // A workspace named on the command line opens first; failing to open it
  // ends the start-up as the platform always did.
  ProjectDocument* named = nullptr;
  // arguments.at(0) is the program. A failed open returns false before the main window is shown.
  if (arguments.size() > 1 && (named = openProject(arguments.at(1))) == nullptr) return false;
  mainWindow_->show();

  const InstallDiscovery found = DiscoverInstallation(*platform_, CurrentFolder(), ProgramFolder());
  // Only the fatal outcome stops the start; other outcomes go on with the installation found.
  if (found.outcome == InstallOutcome::Fatal) return false;
  installation_ = found.installation;
  PrepareWrittenFolders(found);
  restartServer();
  newProject();
  // The empty project stays behind the one the person asked for.
  if (named != nullptr) mainWindow_->activate(*named);
  return true;
}

void Workbench::restartServer() {
  // While the last start is being checked its port stands.
  if (serverCheck_.valid()) {
    RestartServer(*platform_, installation_);
    return;
  }
  SettingsPortMemory memory;
  // A fresh choice allows one more move in checkStartedServer.
  movedAfterStart_ = false;
  startServerOn(ChooseServerPort(installation_, memory, kPortAskTimeout));
}

void Workbench::startServerOn(const ServerPortChoice& choice) {
  installation_.serverPort = choice.port;
  RestartServer(*platform_, installation_);
  // In the background: the answer may take until the new server listens.
  serverCheck_ = std::async(std::launch::async, WaitForDisplayServer, installation_.serverPort,
                            std::chrono::duration_cast<std::chrono::milliseconds>(kServerStartPatience));
  serverCheckPoll_->start(50);
  if (choice.message) platform_->message(*choice.message);
}

void Workbench::checkStartedServer() {
  // A zero wait only tests readiness and does not block the event loop.
  if (serverCheck_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  serverCheckPoll_->stop();
  // get() leaves the future invalid, so the next restartServer chooses a port afresh.
  const DisplayServerAnswer answer = serverCheck_.get();
  // Another installation's server took the port between the question and
  // the start: once more on a free port, and no more.
  if (movedAfterStart_) return;
  SettingsPortMemory memory;
  // When MoveFromTakenPort offers another port, the flag is set before starting on it, so the next
  // check returns early.
  if (const auto moved = MoveFromTakenPort(installation_, answer, memory)) {
    movedAfterStart_ = true;
    startServerOn(*moved);
  }
}

std::unique_ptr<RunMonitor> Workbench::watchRun(const std::string& command) {
  auto monitor = std::make_unique<RunProgressMonitor>(QString::fromLocal8Bit(command), mainWidget());
  runWindow_ = monitor->dialog();
  // The dialog is destroyed when the monitor deletes it at the end of the run.
  connect(runWindow_, &QObject::destroyed, this, [this] {
    if (!exitAfterRun_) return;
    exitAfterRun_ = false;
    // Once the command that waited for the tool has returned.
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->close(); });
  });
  return monitor;
}

void Workbench::askToExitDuringRun() {
  // Does nothing when no tool runs or an exit is already pending.
  if (!toolRunning() || exitAfterRun_) return;
  if (!platform_->askYesNo(kExitDuringRunQuestion)) return;
  exitAfterRun_ = true;
  // The runner's next report then returns false, and the main window closes once the run window is
  // gone.
  runWindow_->cancel();
}

ProjectDocument* Workbench::newProject() {
  // Each new untitled project takes the next number.
  projects_.push_back(std::make_unique<ProjectDocument>(*this, ++untitledCount_));
  ProjectDocument* document = projects_.back().get();
  mainWindow_->addProjectWindow(*document);
  refreshViews(document->project());
  return document;
}

ProjectDocument* Workbench::openProject(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  for (const auto& document : projects_) {
    if (QString::fromLocal8Bit(document->project().filePath) == absolute) {
      // The same file already open is brought forward instead of being opened twice, with paths
      // compared in absolute form.
      mainWindow_->activate(*document);
      return document.get();
    }
  }
  // Untouched projects make way for the one being opened.
  std::vector<ProjectDocument*> unmodified;
  for (const auto& document : projects_) {
    if (!document->project().isModified()) unmodified.push_back(document.get());
  }
  // The projects are gathered first because closeProject erases from projects_, which would break
  // the loop above. A project that refuses to close stays open.
  for (ProjectDocument* document : unmodified) closeProject(document);

  auto document = std::make_unique<ProjectDocument>(*this, 0);
  if (!document->project().OpenWorkspace(absolute.toLocal8Bit().toStdString())) return nullptr;
  projects_.push_back(std::move(document));
  ProjectDocument* opened = projects_.back().get();
  opened->setPathTitle();
  mainWindow_->addProjectWindow(*opened);
  refreshViews(opened->project());
  // Only a successful open enters the recent-file list.
  addRecentFile(absolute);
  return opened;
}

bool Workbench::closeProject(ProjectDocument* document) {
  // Closing is refused while a tool runs or when the document itself declines.
  if (document == nullptr || toolRunning() || !document->canClose()) return false;
  const auto found = std::find_if(projects_.begin(), projects_.end(),
                                  [document](const auto& owned) { return owned.get() == document; });
  if (found == projects_.end()) return false;
  // Moved out before the erase so the document lives until return, while its tables are detached
  // and its window is removed.
  std::unique_ptr<ProjectDocument> closing = std::move(*found);
  projects_.erase(found);
  closing->detachTables();
  mainWindow_->removeProjectWindow(*closing);
  return true;
}

ProjectDocument* Workbench::documentOf(const CKorvanProject* project) const {
  for (const auto& document : projects_) {
    if (&document->project() == project) return document.get();
  }
  return nullptr;
}

TableWindow* Workbench::openTable(const std::string& path, TableKind kind,
                                  CKorvanProject* project) {
  ProjectDocument* owner = documentOf(project);
  // An existing window is reused only when it shows the same path as the same kind of table.
  auto* window = mainWindow_->findShown<TableWindow>(path, [kind](const TableWindow& shown) {
    return shown.document().kind() == kind;
  });
  if (window != nullptr) {
    window->setOwner(owner);
    mainWindow_->activateWindowOf(window);
  } else {
    window = new TableWindow(*this, path, kind, owner);
    mainWindow_->addDocumentWindow(window);
    if (owner != nullptr) owner->registerTable(window);
  }
  // Both a reused window and a new one read the file again.
  window->load();
  return window;
}

TextWindow* Workbench::openTextWindow(const std::string& path) {
  if (auto* shown = mainWindow_->findShown<TextWindow>(path)) {
    mainWindow_->activateWindowOf(shown);
    shown->load();
    return shown;
  }
  // The unique_ptr deletes the window if load fails. It is released only after the main window has
  // taken it.
  auto window = std::make_unique<TextWindow>(*this, path);
  if (!window->load()) return nullptr;
  mainWindow_->addDocumentWindow(window.get());
  return window.release();
}

void Workbench::refreshViews(CKorvanProject& project) {
  if (ProjectDocument* document = documentOf(&project)) document->refreshViews();
}

QStringList Workbench::recentFiles() const { return ReadRecentFiles(); }

void Workbench::addRecentFile(const QString& path) {
  QStringList files = ReadRecentFiles();
  files.removeAll(path);
  // An existing entry moves to the front: adding b to a, b, c gives b, a, c. WriteRecentFiles
  // keeps the first ten.
  files.prepend(path);
  WriteRecentFiles(files);
  mainWindow_->updateRecentFiles();
}

bool Workbench::handlesCommand(int id) const {
  return id == cmd::FileNew || id == cmd::FileOpen || id == cmd::FilePrintSetup ||
         id == cmd::AppAbout || id == cmd::RestartServer || id == cmd::AppExit ||
         id == cmd::DownloadBpmap || id == cmd::CheckToolFolder;
}

void Workbench::runCommand(int id) {
  switch (id) {
    case cmd::FileNew:
      newProject();
      break;
    case cmd::FileOpen: {
      const QString path = QFileDialog::getOpenFileName(
          mainWidget(), QStringLiteral("Open"), QString(), QStringLiteral("Korvan projects (*.kvs)"));
      // An empty path means the dialog was cancelled.
      if (!path.isEmpty()) openProject(path);
      break;
    }
    case cmd::FilePrintSetup:
      PrintSetup::Of(*this).exec(mainWidget(), *platform_);
      break;
    case cmd::AppAbout:
      AboutDialog(mainWidget()).exec();
      break;
    case cmd::RestartServer:
      restartServer();
      break;
    case cmd::AppExit:
      mainWindow_->close();
      break;
    case cmd::DownloadBpmap:
      downloadBpmap();
      break;
    case cmd::CheckToolFolder:
      ToolCheckDialog(installation_.toolFolder, installation_.runner, mainWidget()).exec();
      break;
    default:
      break;
  }
}

void Workbench::downloadBpmap() {
  RereadNetAffxSource(installation_);
  CNetAffxConfigDlg login(*platform_, installation_, mainWidget());
  if (login.exec() != QDialog::Accepted) return;
  // Kept for the next run while the workbench runs; the password is not.
  installation_.netAffxDownloadFolder = login.downloadFolder();
  installation_.netAffxUserName = login.identifier();
  AnnotationSourceChoice choice =
      MakeAnnotationSource(installation_.netAffxSource, installation_.netAffxDownloadFolder,
                           {login.identifier(), login.takePassword()});
  if (!choice.source) {
    platform_->message(choice.error);
    return;
  }
  CImportNetAffxDlg(*choice.source, *platform_, {kBpmapType}, mainWidget()).exec();
}

void Workbench::openRecentFile(const QString& path) {
  // Opening is ignored while a tool runs.
  if (toolRunning()) return;
  openProject(path);
}

}  // namespace korvan::gui
