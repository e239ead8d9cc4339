// Items entering and leaving the project outside of opening a workspace.

#include "ini/ini_document.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_reader.h"
#include "text/text.h"

namespace korvan {

// Never makes the item a default.
AddResult CKorvanProject::AddOutputItem(TypeCode type, int removable, const std::string& name,
                                        const std::string& path) {
  return AddOutputItem(type, removable, 0, name, path);
}

// The item is built now but joins through Admit. While outputs are held, the lambda runs later in
// AddHeldOutputs, so the refusal message and the default choice happen then, and the kAdded
// returned here only means the item was queued.
AddResult CKorvanProject::AddOutputItem(TypeCode type, int removable, int makeDefault,
                                        const std::string& name, const std::string& path) {
  auto item = std::make_unique<CItem>(type, name);
  item->filePath = path;
  item->removable = removable;
  return Admit(std::move(item), [this, makeDefault](std::unique_ptr<CItem> joining) {
    CItem* added = joining.get();
    const AddResult result = AddItem(std::move(joining));
    if (result == kAddRefused) platform_.message(msg::kCannotAddItem);
    // added is dereferenced only after kAdded is tested, because on the other results AddItem has
    // destroyed the item.
    if (result == kAdded && makeDefault == 1 && added->type == types::BROWSERINI) {
      SetDefaultBrowserSession(added);
    }
    return result;
  });
}

// Example: with nothing picked yet, this is the workspace file's folder; after a file is picked,
// it is that file's folder for the rest of the project's life.
std::string CKorvanProject::PickerFolder() const {
  return lastPickedFolder_.empty() ? FolderOf(filePath) : lastPickedFolder_;
}

void CKorvanProject::RememberPickedFile(const std::string& path) {
  const std::string folder = FolderOf(path);
  // A bare file name yields an empty folder and keeps the folder remembered before.
  if (!folder.empty()) lastPickedFolder_ = folder;
}

// Each chosen file becomes a removable item named by its file name. Each new browser session
// becomes the default in turn, so the last one wins. Views refresh once, even when nothing was
// chosen.
void CKorvanProject::LoadFiles(TypeCode type, const std::string& initialFolder) {
  const std::string start = initialFolder.empty() ? PickerFolder() : initialFolder;
  const auto paths = platform_.openFiles(FileFilterOf(type), start, true);
  if (!paths.empty()) RememberPickedFile(paths.front());
  for (const std::string& path : paths) {
    auto item = std::make_unique<CItem>(type, FileNameOf(path));
    item->filePath = path;
    item->removable = 1;
    CItem* added = item.get();
    const AddResult result = AddItem(std::move(item));
    if (result == kAddRefused) {
      platform_.message(msg::kCannotAddItem);
    } else if (result == kAdded && type == types::BROWSERINI) {
      SetDefaultBrowserSession(added);
    }
  }
  platform_.refreshViews(*this);
}

void CKorvanProject::LoadGenomeDatabase() {
  const auto paths = platform_.openFiles(FileFilterOf(types::PROJECT), PickerFolder(), false);
  if (paths.empty()) return;
  RememberPickedFile(paths.front());
  LoadGenomeDatabaseFile(paths.front());
}

bool CKorvanProject::LoadGenomeDatabaseFile(const std::string& path) {
  auto database = std::make_unique<CGenomeDatabaseItem>(FileNameOf(path));
  database->filePath = path;
  // Set before reading because the description reader keeps this folder and resolves sub-list
  // paths against it.
  database->databaseFolder = FolderOf(path);

  if (!ReadGenomeDescriptionFile(path, *database, platform_)) {
    platform_.message("Error: cannot load specified file!");
    return false;
  }
  database->defaultFlag = 1;
  database->removable = 1;
  CGenomeDatabaseItem* added = database.get();
  const AddResult result = AddItem(std::move(database));
  if (result == kAddRefused) {
    platform_.message(msg::kCannotAddItem);
    return false;
  }
  // Marks the project modified on either kept result, including a same-path duplicate; only a new
  // database becomes the default genome.
  setModified();
  if (result == kAdded) SetDefaultGenome(added);
  platform_.refreshViews(*this);
  return true;
}

// Runs after the item has left the tree, so the category's first remaining child becomes the new
// default. Nulling the field first keeps the setter from clearing the removed item's flag.
void CKorvanProject::ForgetDefaultsOf(const CItem* removed) {
  if (removed == defaultGenome_) {
    defaultGenome_ = nullptr;
    const auto& genomes = categoryAt(category::GenomeDatabases).children;
    if (!genomes.empty()) {
      SetDefaultGenome(dynamic_cast<CGenomeDatabaseItem*>(genomes.front().get()));
    }
  }
  if (removed == defaultBrowserSession_) {
    defaultBrowserSession_ = nullptr;
    const auto& sessions = categoryAt(category::BrowserSessions).children;
    if (!sessions.empty()) SetDefaultBrowserSession(sessions.front().get());
  }
  // The current item is dropped if it is the removed item or lies inside it.
  if (currentItem_ != nullptr && ContainsItem(*removed, currentItem_)) currentItem_ = nullptr;
}

// Only items whose removable is exactly 1 can be deleted; the removed item is destroyed on return.
bool CKorvanProject::DeleteItem(CItem* item) {
  if (item == nullptr) return false;
  if (item->removable != 1) {
    platform_.message(
        "This item is not removable by its own. You may try to delete its parent data set as a "
        "whole!");
    return false;
  }
  std::unique_ptr<CItem> removed = RemoveItem(item);
  if (!removed) {
    platform_.message("Deletion failed!");
    return false;
  }
  return true;
}

void CKorvanProject::SetAsDefault(CItem* item) {
  if (item == nullptr) return;
  if (item->type == types::GENOMEDATABASE) {
    if (auto* database = dynamic_cast<CGenomeDatabaseItem*>(item)) SetDefaultGenome(database);
  } else if (item->type == types::BROWSERINI) {
    SetDefaultBrowserSession(item);
  }
}

}  // namespace korvan
