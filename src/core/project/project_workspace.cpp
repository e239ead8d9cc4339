// Opening, merging, saving and exporting workspace files.

#include <unistd.h>

#include "fileio/atomic_file.h"
#include "ini/ini_document.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_reader.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

void CKorvanProject::ProcessSections(const IniDocument& ini) {
  for (const auto& ref : ini.Sections()) ProcessSection(ref);
}

// Only keyed sections whose lowercased name starts with 'item' are read, so the '[project]'
// placeholder that SaveWorkspace writes for an empty project is skipped.
void CKorvanProject::ProcessSection(const IniDocument::SectionRef& ref) {
  if (!ref.HasKeys()) return;
  const ItemSection source{ref, ToLower(ref.name())};
  const std::string& section = source.name;
  if (!StartsWith(section, "item")) return;

  const std::string keyword = ToLower(ref.Get("section"));
  const std::string type = ToUpper(ref.Get("type"));
  const TypeCode code = TypeCodeOf(type);
  // The category comes from the keyword and the type code together, and is computed before the
  // empty-type check.
  const int categoryIndex = CategoryOfKeyword(keyword, code);
  if (type.empty()) {
    platform_.message(Sprintf("Error: unrecognized project file format! see -> %s!", section.c_str()));
    return;
  }

  // Each branch hands its add to Admit, so while outputs are held the category add and any default
  // choice wait for AddHeldOutputs.
  if (code == types::GENOMEDATABASE) {
    auto database = std::make_unique<CGenomeDatabaseItem>();
    if (!ReadGenomeDatabase(source, *database, false, platform_)) return;
    database->removable = 1;
    Admit(std::move(database), [this, categoryIndex](std::unique_ptr<CItem> joining) {
      auto* added = static_cast<CGenomeDatabaseItem*>(joining.get());
      // Read before the move because the add may destroy the item.
      const bool isDefault = added->defaultFlag == 1;
      const AddResult result = AddItemToCategory(std::move(joining), categoryIndex);
      if (result == kAdded && isDefault) SetDefaultGenome(added);
      return result;
    });
    return;
  }
  if (code == types::AFFYTILINGEXP || code == types::BARTILINGEXP) {
    std::unique_ptr<CItem> dataset;
    if (code == types::AFFYTILINGEXP) {
      dataset = ReadAffyDataset(source, platform_);
    } else {
      dataset = ReadBarDataset(source, platform_);
    }
    if (dataset) {
      dataset->removable = 1;
      Admit(std::move(dataset), [this, categoryIndex](std::unique_ptr<CItem> joining) {
        return AddItemToCategory(std::move(joining), categoryIndex);
      });
    }
    return;
  }

  auto item = ReadPlainItem(source, platform_);
  if (!item) return;
  Admit(std::move(item), [this, categoryIndex](std::unique_ptr<CItem> joining) {
    CItem* added = joining.get();
    const AddResult result = AddItemToCategory(std::move(joining), categoryIndex);
    if (result != kAdded) return result;
    // A loaded default flag survives only for a browser session in the BrowserSessions category;
    // every other new item has its flag cleared.
    if (added->type == types::BROWSERINI && categoryIndex == category::BrowserSessions &&
        added->defaultFlag == 1) {
      SetDefaultBrowserSession(added);
    } else {
      added->defaultFlag = 0;
    }
    return result;
  });
}

bool CKorvanProject::OpenWorkspace(const std::string& path) {
  const auto ini = IniDocument::Load(path);
  // An unreadable file is passed on as an empty document, so it fails like a file without
  // sections.
  if (!ini) return OpenWorkspace(path, IniDocument());
  return OpenWorkspace(path, *ini);
}

bool CKorvanProject::OpenWorkspace(const std::string& path, const IniDocument& ini) {
  // Set before the check, so a failed open still leaves the project named after the file.
  filePath = path;
  name = FileNameOf(path);
  if (ini.SectionNames().empty()) {
    platform_.message("Failed to open file");
    return false;
  }
  ProcessSections(ini);
  // Loading adds items through methods that mark the project modified; resetting the flag
  // afterwards makes a freshly opened workspace count as unchanged.
  setModified(false);
  // Tool runs without a folder of their own work in the project's folder.
  const std::string folder = FolderOf(path);
  // A failed chdir does not fail the open.
  [[maybe_unused]] const bool changed = !folder.empty() && ::chdir(folder.c_str()) == 0;
  // Bind drops any settings held in memory, so the clipboard option is read from the file beside
  // the workspace.
  settings_.Bind(path + ".dd");
  LoadCommandToClipboardOption();
  return true;
}

void CKorvanProject::MergeWorkspace(const std::string& path) {
  if (held_) {
    // A tool's result: the file must be there, and it changes the project
    // only once its items join.
    HoldMerge(path);
    // Items from the file are parsed now but only queued, and the path is recorded for
    // MissingHeldFiles.
    if (const auto ini = IniDocument::Load(path)) ProcessSections(*ini);
    return;
  }
  setModified();
  if (const auto ini = IniDocument::Load(path)) ProcessSections(*ini);
  platform_.refreshViews(*this);
}

// Sections are numbered item1, item2 and so on across all categories in tree order, so two genomes
// and one BED file give item1 to item3.
bool CKorvanProject::SaveWorkspace(const std::string& path) {
  std::string text;
  int section = 0;
  for (const auto& categoryItem : children) {
    for (const auto& item : static_cast<const CItemVec&>(*categoryItem).children) {
      WriteItemSection(*item, text, Sprintf("item%d", ++section));
    }
  }
  // A file without sections does not open again, so a project without items
  // gets one empty section, which opening skips.
  if (section == 0) text = "[project]\n";
  // On a failed write, the path, name and modified flag stay as they were.
  if (!WriteFileAtomically(path, text)) {
    platform_.message(msg::kCannotOpenDestination);
    return false;
  }
  filePath = path;
  name = FileNameOf(path);
  setModified(false);
  return true;
}

bool CKorvanProject::ExportItemTo(const CItem& item, const std::string& path) {
  std::string text;
  WriteItemSection(item, text, "item1");
  if (!WriteFileAtomically(path, text)) {
    platform_.message(msg::kCannotOpenDestination);
    return false;
  }
  return true;
}

void CKorvanProject::ExportItem() {
  const auto path = platform_.saveFile(FileFilterOf(types::PROJECT), "kvs", true, PickerFolder());
  // The picked folder is remembered even when there is no current item and nothing is written.
  if (path) RememberPickedFile(*path);
  if (path && currentItem_ != nullptr) ExportItemTo(*currentItem_, *path);
  platform_.refreshViews(*this);
}

}  // namespace korvan
