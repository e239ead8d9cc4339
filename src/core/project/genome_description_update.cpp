/*
 * Holds the part the genome-completion steps share. It reads a description file into a standalone
 * database. After a tool run it rewrites that file and copies the chosen sub-lists into every
 * project database that has the same folder. RunAndRecord orders the work so the description
 * changes only after the command succeeds, and the project changes only after the file is written.
 */
#include "project/genome_description_update.h"

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "project/workspace_reader.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kCannotReadDescription = "Error: cannot read the genome database description %s!";

using SubList = CGenomeDatabaseItem::SubList;

// A copy of a list's entry; a background keeps its model's numbers.
std::unique_ptr<CItem> CopyEntry(const CItem& entry) {
  // Only Markov background entries are copied here, keeping step, window and order; for any other
  // entry, null tells the caller to build a plain item from type, name and path.
  if (const auto* model = dynamic_cast<const CGenomeMarkovBGItem*>(&entry)) {
    auto copy = std::make_unique<CGenomeMarkovBGItem>(model->step, model->window, model->order);
    copy->filePath = model->filePath;
    return copy;
  }
  return nullptr;
}

void UpdateProjectDatabase(CKorvanProject& project, const CGenomeDatabaseItem& source,
                           std::initializer_list<SubList> lists) {
  for (CItem* item : project.GenomeDatabases()) {
    auto* target = dynamic_cast<CGenomeDatabaseItem*>(item);
    // Matching is by folder, so every project database with that folder is updated, and other
    // kinds of items are skipped.
    if (target == nullptr || target->databaseFolder != source.databaseFolder) continue;
    for (const SubList which : lists) {
      // The default is cleared before the children that it may point to are destroyed; it is then
      // set again on the copy of the source's default.
      target->SetDefaultSubItem(which, nullptr);
      CItemVec& list = target->subList(which);
      list.filePath = source.subList(which).filePath;
      list.children.clear();
      for (const auto& child : source.subList(which).children) {
        auto copy = CopyEntry(*child);
        CItem* added = copy ? list.Append(std::move(copy)) : list.AppendNew(child->type, child->name, child->filePath);
        if (child.get() == source.DefaultSubItem(which)) target->SetDefaultSubItem(which, added);
      }
    }
    project.setModified();
  }
}

}  // namespace

std::unique_ptr<CGenomeDatabaseItem> ReadGenomeDescription(const std::string& path, Platform& platform) {
  auto database = std::make_unique<CGenomeDatabaseItem>(FileNameOf(path));
  database->filePath = path;
  database->databaseFolder = FolderOf(path);
  if (!ReadGenomeDescriptionFile(path, *database, platform)) {
    platform.message(Sprintf(kCannotReadDescription, path.c_str()));
    return nullptr;
  }
  return database;
}

bool RunAndRecord(CKorvanProject& project, CGenomeDatabaseItem& database, const std::string& command,
                  const std::function<void()>& record, std::initializer_list<SubList> lists) {
  // A nonzero exit status stops here, before record runs and before anything is written.
  if (project.RunCommand(command, database.databaseFolder, true) != 0) return false;
  record();
  std::string text;
  WriteItemSection(database, text, "item1");
  if (!WriteFileAtomically(database.filePath, text)) {
    project.platform().message(msg::kCannotOpenDestination);
    return false;
  }
  UpdateProjectDatabase(project, database, lists);
  return true;
}

}  // namespace korvan
