#pragma once
// One open project: the core project, its explorer window, the tables it
// opened, and the handlers of the project's own menu commands.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "command_target.h"
#include "commands/command.h"
#include "project/project.h"

namespace korvan::gui {

class ExplorerWindow;
class TableWindow;
class Workbench;

class ProjectDocument : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // untitledNumber names a new project ("Korvan1", ...) until it is saved.
  ProjectDocument(Workbench& workbench, int untitledNumber);
  ~ProjectDocument() override;

  CKorvanProject& project() { return *project_; }
  const CKorvanProject& project() const { return *project_; }
  Workbench& workbench() { return workbench_; }

  void setExplorer(ExplorerWindow* explorer);
  ExplorerWindow* explorer() const;

  // The window title; follows the modified flag once it first changes.
  QString title() const { return title_; }
  // Called when idle: updates the title when the modified state changed.
  bool updateTitle();
  // The file name, as the title of a project just opened or saved.
  void setPathTitle();
  // The file name, or the running name of a project never saved.
  QString displayName() const;

  void refreshViews();
  bool save();
  bool saveAs();
  // Offers to save a modified project; false when the person cancels.
  bool canClose();

  void registerTable(TableWindow* table);
  void unregisterTable(TableWindow* table);
  // The project closes: its tables stay open without it.
  void detachTables();

  bool handlesCommand(int id) const override;
  bool commandEnabled(int id) const override;
  std::optional<bool> commandChecked(int id) const override;
  void runCommand(int id) override;

 signals:
  void titleChanged(const QString& title);

 private:
  void loadFiles(TypeCode type, const std::string& initialFolder = {});
  // An analysis command through its dialog.
  void runForm(Command& command);
  void mergeWorkspace();

  Workbench& workbench_;
  std::unique_ptr<CKorvanProject> project_;
  QPointer<ExplorerWindow> explorer_;
  std::vector<QPointer<TableWindow>> tables_;
  QString untitledName_;
  QString title_;
  bool shownModified_ = false;
};

}  // namespace korvan::gui
