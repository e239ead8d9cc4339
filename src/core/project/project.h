#pragma once
// The project: a root with eight fixed categories, the defaults and the
// current item, the project's options and its settings file, and every
// operation that changes the item tree.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ini/ini_document.h"
#include "project/category_name_index.h"
#include "project/dialog_support.h"
#include "project/items.h"
#include "project/settings_file.h"

namespace korvan {

class Platform;
struct HeldOutputs;

// Results of adding an item to a category.
enum AddResult { kAddRefused = 0, kAdded = 1, kAlreadyPresent = 2 };

class CKorvanProject : public CItemVec, public CDialogSupport {
 public:
  explicit CKorvanProject(Platform& platform);
  ~CKorvanProject() override;

  Platform& platform() const { return platform_; }
  ProjectSettingsFile& settings() { return settings_; }

  CItemVec& categoryAt(int index) { return static_cast<CItemVec&>(*children[static_cast<std::size_t>(index)]); }
  const CItemVec& categoryAt(int index) const {
    return static_cast<const CItemVec&>(*children[static_cast<std::size_t>(index)]);
  }

  bool isModified() const { return modified_; }
  void setModified(bool modified = true) { modified_ = modified; }

  CGenomeDatabaseItem* defaultGenome() const { return defaultGenome_; }
  CItem* defaultBrowserSession() const { return defaultBrowserSession_; }
  CItem* currentItem() const { return currentItem_; }

  // Options of the project.
  int BrowserChoice = 0;  // 0 = own browser, 1 = UCSC Genome Browser
  std::string UcscGenome = "org=Human&db=hg18";
  bool fastaNewlines = true;
  bool outputCommandToClipboard = false;

  // --- Item queries: items of the project in list order, never owned. ---
  std::vector<CItem*> BrowserSessions() const;
  std::vector<CItem*> GenomeDatabases() const;
  std::vector<CItem*> RegionsCOD() const;
  std::vector<CItem*> RegionsBED() const;
  std::vector<CItem*> MotifConsensuses() const;
  std::vector<CItem*> MotifConsensusLists() const;
  std::vector<CItem*> MotifMatrices() const;
  std::vector<CItem*> MotifMatrixLists() const;
  std::vector<CItem*> TextTables() const;
  std::vector<CItem*> FastaSequences() const;
  std::vector<CItem*> AffyDatasets() const;
  std::vector<CItem*> BarDatasets() const;
  std::vector<CItem*> AllBarSignals() const;

  // --- Model changes ---
  // Inserts with the duplicate-name rule: the item is owned by the call.
  AddResult AddItemToCategory(std::unique_ptr<CItem> item, int categoryIndex);
  AddResult AddItem(std::unique_ptr<CItem> item);
  // Takes the item out of the category of its type; null when not there.
  std::unique_ptr<CItem> RemoveItem(const CItem* item);
  void SetDefaultGenome(CGenomeDatabaseItem* item);
  void SetDefaultBrowserSession(CItem* item);
  void SetCurrentItem(CItem* item);
  // Gives an item of the project another name.
  void RenameItem(CItem& item, std::string name);
  void SortCategory(CItemVec& container);

  // --- Loading ---
  // While outputs are held the item waits, and the result is kAdded.
  AddResult AddOutputItem(TypeCode type, int removable, const std::string& name,
                          const std::string& path);
  AddResult AddOutputItem(TypeCode type, int removable, int makeDefault, const std::string& name,
                          const std::string& path);
  // Asks for files of the type and adds one item each.
  void LoadFiles(TypeCode type, const std::string& initialFolder = {});
  // Asks for a genome database description file and adds it.
  void LoadGenomeDatabase();
  // Adds the database described by the file; false when it was not added.
  bool LoadGenomeDatabaseFile(const std::string& path);
  bool DeleteItem(CItem* item);
  void SetAsDefault(CItem* item);

  // --- File pickers ---
  // Where a picker without a path of its own starts: the folder of the last
  // file chosen for this project, else the workspace's folder (empty for a
  // project never saved).
  std::string PickerFolder() const;
  void RememberPickedFile(const std::string& path);

  // --- A command's outputs ---
  // From now until they are added or dropped, what AddOutputItem and
  // MergeWorkspace would add is held back, so that a run whose files turn
  // out to be missing adds nothing and makes nothing the default.
  void HoldOutputs();
  // The files the held outputs need that do not exist, each once in the
  // order met: every workspace file to merge, and every file an item names.
  std::vector<std::string> MissingHeldFiles() const;
  // Adds the held items as they would have been added at once.
  void AddHeldOutputs();
  void DropHeldOutputs();

  // --- Workspace file ---
  bool OpenWorkspace(const std::string& path);
  // The same with the file already read.
  bool OpenWorkspace(const std::string& path, const IniDocument& ini);
  void MergeWorkspace(const std::string& path);
  bool SaveWorkspace(const std::string& path);
  // Asks for a file and writes the current item to it.
  void ExportItem();
  bool ExportItemTo(const CItem& item, const std::string& path);

  // --- Tools ---
  int RunCommand(const std::string& command, const std::string& folder, bool capture);
  // Whether a tool run failed since the flag was last cleared: a command
  // that runs several tools has failed when any of them did.
  bool runFailed() const { return runFailed_; }
  void clearRunFailed() { runFailed_ = false; }
  // A command that stops before its tool (a file it could not write) has
  // failed as well.
  void setRunFailed() { runFailed_ = true; }
  void AppendFileToCommandLog(const std::string& file, const std::string& folder);
  // Inverts "Copy commands to clipboard" and stores the new value.
  void ToggleCommandToClipboard();
  void LoadCommandToClipboardOption();

 private:
  std::vector<CItem*> ItemsOfType(int categoryIndex, TypeCode type) const;
  void ProcessSections(const IniDocument& ini);
  void ProcessSection(const IniDocument::SectionRef& section);
  void ForgetDefaultsOf(const CItem* removed);
  // How an item joins the project once it may.
  using Joining = std::function<AddResult(std::unique_ptr<CItem>)>;
  // Joins the item now, or holds it while outputs are held.
  AddResult Admit(std::unique_ptr<CItem> item, Joining join);
  // A workspace file merged while outputs are held.
  void HoldMerge(const std::string& path);

  Platform& platform_;
  ProjectSettingsFile settings_;
  CategoryNameIndex nameIndex_[kCategoryCount];
  bool modified_ = false;
  CGenomeDatabaseItem* defaultGenome_ = nullptr;
  CItem* defaultBrowserSession_ = nullptr;
  CItem* currentItem_ = nullptr;
  bool runFailed_ = false;
  std::string lastPickedFolder_;
  std::unique_ptr<HeldOutputs> held_;
};

// True when the item is the tree itself or lies anywhere inside it.
bool ContainsItem(const CItem& tree, const CItem* item);

}  // namespace korvan
