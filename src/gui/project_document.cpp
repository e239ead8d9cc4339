/*
 * Handles a single project's commands and the window state tied to it. runCommand tries the load
 * table first, then the analysis commands that have a form, then the project's own commands, and
 * refreshes the explorer after most of them. The title follows the project's modified flag through
 * updateTitle, while save and saveAs reset it to the file name. Tables are held through QPointer,
 * so a table destroyed elsewhere simply turns null in the list.
 */
#include "project_document.h"

#include <QMessageBox>

#include "commands/command_enabling.h"
#include "commands/command_flow.h"
#include "commands/command_registry.h"
#include "commands/command_ids.h"
#include "dialogs/default_browser_dialog.h"
#include "dialogs/default_genome_dialog.h"
#include "dialogs/command_dialog.h"
#include "dialogs/genome_config_dialog.h"
#include "dialogs/new_affy_tiling_exp_dialog.h"
#include "explorer_window.h"
#include "paths/paths.h"
#include "project/item_types.h"
#include "table_window.h"
#include "workbench.h"

namespace korvan::gui {

namespace {

// The load commands and the item type each loads.
struct LoadCommand {
  int id;
  TypeCode type;
};
// LoadOtherFile maps to types::NA; every other load command names the item type it loads.
constexpr LoadCommand kLoadCommands[] = {
    {cmd::LoadBed, types::BED},        {cmd::LoadCod, types::COD},
    {cmd::LoadCons, types::CONS},      {cmd::LoadConsl, types::CONSL},
    {cmd::LoadMat, types::MAT},        {cmd::LoadMatl, types::MATL},
    {cmd::LoadSequence, types::FASTA}, {cmd::LoadBar, types::BAR},
    {cmd::LoadOtherFile, types::NA},
};

// A linear scan; nullptr tells handlesCommand and runCommand that the id is not a load command.
const LoadCommand* FindLoadCommand(int id) {
  for (const auto& command : kLoadCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

// These are exactly the ids of the switch in runCommand. A new case there needs its id here too,
// or handlesCommand reports false and the route passes the command on to the next target.
constexpr int kOwnCommands[] = {
    cmd::FileClose,         cmd::FileSave,       cmd::FileSaveAs,
    cmd::ExportData,        cmd::LoadBrowserSession, cmd::LoadGenomeDatabase,
    cmd::LoadFromKvs,       cmd::ImportKvs,      cmd::NewlinesInFasta,
    cmd::CopyCommandsToClipboard, cmd::DefaultBrowser, cmd::DefaultBrowserSession,
    cmd::DefaultGenome,     cmd::DatabaseConfigurations, cmd::ImportAffymetrix,
};

// The commands that have a form, by id.
bool HasForm(int id) {
  // Built on the first call and kept for the process: one command is created from each factory
  // only to read its id.
  static const std::vector<int> ids = [] {
    std::vector<int> known;
    for (const auto& factory : CommandFactories()) known.push_back(factory()->id());
    return known;
  }();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The title starts as the untitled name, e.g. untitledNumber 3 gives "Korvan3".
ProjectDocument::ProjectDocument(Workbench& workbench, int untitledNumber)
    : workbench_(workbench),
      project_(std::make_unique<CKorvanProject>(workbench.platform())),
      untitledName_(QStringLiteral("Korvan%1").arg(untitledNumber)),
      title_(untitledName_) {}

ProjectDocument::~ProjectDocument() = default;

void ProjectDocument::setExplorer(ExplorerWindow* explorer) { explorer_ = explorer; }
ExplorerWindow* ProjectDocument::explorer() const { return explorer_; }

bool ProjectDocument::updateTitle() {
  const bool modified = project_->isModified();
  // While the flag matches the one last shown it returns false and emits nothing, so the idle
  // caller can call it every time and only real changes emit titleChanged.
  if (modified == shownModified_) return false;
  shownModified_ = modified;
  // A modified project shows only its file name with " *", e.g. "a.kvs *"; otherwise filePath is
  // shown as stored.
  title_ = modified ? QString::fromLocal8Bit(FileNameOf(project_->filePath)) + " *"
                    : QString::fromLocal8Bit(project_->filePath);
  emit titleChanged(title_);
  return true;
}

void ProjectDocument::setPathTitle() {
  // Emits every time and leaves shownModified_ as it was.
  title_ = QString::fromLocal8Bit(FileNameOf(project_->filePath));
  emit titleChanged(title_);
}

QString ProjectDocument::displayName() const {
  // An empty path means the project was never saved.
  if (project_->filePath.empty()) return untitledName_;
  return QString::fromLocal8Bit(FileNameOf(project_->filePath));
}

void ProjectDocument::refreshViews() {
  if (explorer_) explorer_->refresh();
}

bool ProjectDocument::save() {
  // A project without a file goes through Save As. A failed save returns false and leaves the
  // title unchanged.
  if (project_->filePath.empty()) return saveAs();
  if (!project_->SaveWorkspace(project_->filePath)) return false;
  setPathTitle();
  return true;
}

bool ProjectDocument::saveAs() {
  // A saved project starts from its own file; a new one where its files are.
  const std::string start = project_->filePath.empty() ? project_->PickerFolder() : project_->filePath;
  // The filter uses the "label|pattern||" form that QtFilter converts; "kvs" is appended to a name
  // without a suffix, and overwriting asks first.
  const auto path = workbench_.platform().saveFile(
      "Korvan projects (*.kvs)|*.kvs|All Files (*.*)|*.*||", "kvs", true, start);
  // Cancelling the dialog and a failed save both return false; only a successful save changes the
  // title and the recent-file list.
  if (!path || !project_->SaveWorkspace(*path)) return false;
  setPathTitle();
  workbench_.addRecentFile(QString::fromLocal8Bit(*path));
  return true;
}

bool ProjectDocument::canClose() {
  if (!project_->isModified()) return true;
  const auto answer = QMessageBox::question(
      workbench_.mainWidget(), QStringLiteral("Korvan"),
      QStringLiteral("Save changes to %1?").arg(displayName()),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  // Yes returns save's result, so a failed or cancelled Save As keeps the project open; No closes
  // it without saving.
  return answer == QMessageBox::No || save();
}

void ProjectDocument::registerTable(TableWindow* table) {
  for (const auto& known : tables_) {
    // A table already in the list is not added again.
    if (known == table) return;
  }
  tables_.emplace_back(table);
}

void ProjectDocument::unregisterTable(TableWindow* table) {
  // Also drops entries whose table has been destroyed.
  std::erase_if(tables_, [table](const auto& known) { return known == table || known.isNull(); });
}

void ProjectDocument::detachTables() {
  for (const auto& table : tables_) {
    // Destroyed tables are skipped. Clearing the list afterwards means later unregisterTable calls
    // find nothing.
    if (table) table->forgetProject();
  }
  tables_.clear();
}

bool ProjectDocument::handlesCommand(int id) const {
  // Claims a command whether or not it is enabled now, so routing stops at this document and
  // commandEnabled decides.
  if (FindLoadCommand(id) != nullptr || HasForm(id)) return true;
  return std::find(std::begin(kOwnCommands), std::end(kOwnCommands), id) != std::end(kOwnCommands);
}

bool ProjectDocument::commandEnabled(int id) const {
  return ProjectCommandEnabled(id, *project_);
}

std::optional<bool> ProjectDocument::commandChecked(int id) const {
  return ProjectCommandChecked(id, *project_);
}

void ProjectDocument::loadFiles(TypeCode type, const std::string& initialFolder) {
  project_->LoadFiles(type, initialFolder);
}

void ProjectDocument::mergeWorkspace() {
  // A single-file picker; only the first path is used, and cancelling returns an empty list and
  // does nothing.
  const auto files =
      workbench_.platform().openFiles(FileFilterOf(types::PROJECT), project_->PickerFolder(), false);
  if (files.empty()) return;
  project_->RememberPickedFile(files.front());
  project_->MergeWorkspace(files.front());
}

void ProjectDocument::runForm(Command& command) {
  // The context lives on this stack frame and the lambda captures it by reference, so it is valid
  // only while RunCommandFlow runs.
  const CommandContext context{*project_, workbench_.installation(), workbench_.platform()};
  RunCommandFlow(command, context, [&](Command& running, Form& form) {
    return ExecCommandDialog(running, form, context, workbench_, workbench_.mainWidget());
  });
}

void ProjectDocument::runCommand(int id) {
  // Context menus reach here without the main window's check.
  if (workbench_.toolRunning()) return;
  // Load ids are checked before the form commands, so a load id never reaches CreateCommand.
  if (const LoadCommand* load = FindLoadCommand(id)) {
    // Load and form commands return here without refreshViews.
    loadFiles(load->type);
    return;
  }
  if (auto command = CreateCommand(id)) {
    runForm(*command);
    return;
  }
  switch (id) {
    case cmd::FileClose:
      // Returns rather than breaks, so nothing touches this object after the close.
      workbench_.closeProject(this);  // may delete this document
      return;
    case cmd::FileSave:
      save();
      break;
    case cmd::FileSaveAs:
      saveAs();
      break;
    case cmd::ExportData:
      project_->ExportItem();
      break;
    case cmd::LoadBrowserSession:
      loadFiles(types::BROWSERINI, workbench_.installation().sessionsFolder);
      break;
    case cmd::LoadGenomeDatabase:
      project_->LoadGenomeDatabase();
      break;
    case cmd::LoadFromKvs:
    case cmd::ImportKvs:
      mergeWorkspace();
      break;
    case cmd::NewlinesInFasta:
      project_->fastaNewlines = !project_->fastaNewlines;
      break;
    case cmd::CopyCommandsToClipboard:
      project_->ToggleCommandToClipboard();
      break;
    case cmd::DefaultBrowser:
      CDefaultBrowserDlg(*project_, workbench_.mainWidget()).exec();
      break;
    case cmd::DatabaseConfigurations:
      CGenomeConfigDlg(*project_, workbench_.installation().toolFolder, workbench_.mainWidget()).exec();
      break;
    case cmd::DefaultBrowserSession:
    case cmd::DefaultGenome:
      CDefaultGenomeDlg(*project_, workbench_.mainWidget()).exec();
      break;
    case cmd::ImportAffymetrix:
      RunNewAffyTilingExpWizard(*project_, workbench_.platform(), workbench_.mainWidget());
      break;
    // Unknown ids return without refreshing.
    default:
      return;
  }
  // Runs after every case of the switch that breaks.
  refreshViews();
}

}  // namespace korvan::gui
