#pragma once
// The running workbench: its installation, its desktop services, the main
// window, the open projects and the commands of the application itself.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "browser/server_port.h"
#include "command_target.h"
#include "install/installation.h"
#include "platform.h"

namespace korvan {
class CKorvanProject;
}

class QTimer;

namespace korvan::gui {

class MainWindow;
class ProjectDocument;
class RunProgressDialog;
class TableWindow;
class TextWindow;

inline constexpr const char* kExitDuringRunQuestion =
    "A command is still running. Cancel it and exit Korvan?";

class Workbench : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  using PlatformFactory = std::function<std::unique_ptr<Platform>(Workbench&)>;
  // Without a factory the desktop is reached through Qt.
  explicit Workbench(PlatformFactory platformFactory = {});
  ~Workbench() override;

  // The start-up sequence; false ends the process with the exit code given.
  bool Start(const QStringList& arguments, int& exitCode);

  MainWindow& mainWindow() { return *mainWindow_; }
  QWidget* mainWidget();
  Platform& platform() { return *platform_; }
  const Installation& installation() const { return installation_; }
  void setInstallation(Installation installation) { installation_ = std::move(installation); }

  ProjectDocument* newProject();
  // Opens a workspace in a new project window; null when it failed.
  ProjectDocument* openProject(const QString& path);
  // Closes the project's window; false when the person cancelled.
  bool closeProject(ProjectDocument* document);
  const std::vector<std::unique_ptr<ProjectDocument>>& projects() const { return projects_; }
  ProjectDocument* documentOf(const CKorvanProject* project) const;

  // A file that a window shows already is read again in that window, which
  // comes to the front, instead of opening a second one.
  TableWindow* openTable(const std::string& path, TableKind kind, CKorvanProject* project);
  // The text window of the file; null when the file cannot be read.
  TextWindow* openTextWindow(const std::string& path);
  void refreshViews(CKorvanProject& project);
  // Starts the display server on the installation's port, or, when
  // another installation's server or another program holds it, on a free
  // port remembered for this installation (said once). The port is asked
  // again in the background once the server is started.
  void restartServer();

  // The progress window of a tool about to run. While it runs no other
  // command, project close or exit may start: they would pull the project
  // from under the command that waits for the tool.
  std::unique_ptr<RunMonitor> watchRun(const std::string& command);
  bool toolRunning() const { return !runWindow_.isNull(); }
  // Exit while a tool runs: asks whether to cancel it; if so the tool is
  // ended and the main window closes once the run is over.
  void askToExitDuringRun();

  QStringList recentFiles() const;
  void addRecentFile(const QString& path);

  // Application commands: New, Open, Print Setup, About, Restart server,
  // Download BPMAP from NetAffx, recent files.
  bool handlesCommand(int id) const override;
  void runCommand(int id) override;
  // The path the menu entry shows, whatever another running workbench has
  // since made of the list.
  void openRecentFile(const QString& path);

 private:
  void downloadBpmap();

  std::unique_ptr<Platform> platform_;
  std::unique_ptr<MainWindow> mainWindow_;
  std::vector<std::unique_ptr<ProjectDocument>> projects_;
  Installation installation_;
  int untitledCount_ = 0;
  void startServerOn(const ServerPortChoice& choice);
  void checkStartedServer();

  QPointer<RunProgressDialog> runWindow_;
  bool exitAfterRun_ = false;
  std::future<DisplayServerAnswer> serverCheck_;
  bool movedAfterStart_ = false;
  QTimer* serverCheckPoll_;
};

}  // namespace korvan::gui
