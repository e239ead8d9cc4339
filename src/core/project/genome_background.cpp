#include "project/genome_background.h"

#include <memory>

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_reader.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kCannotReadDescription = "Error: cannot read the genome database description %s!";
constexpr const char* kBadModel =
    "Error: a background needs an order from 0 to 8 and a step and a window of at least 1 base!";
constexpr const char* kBackgroundFolder = "background";
constexpr int kMaxOrder = 8;

using SubList = CGenomeDatabaseItem::SubList;
constexpr SubList kBackgrounds = CGenomeDatabaseItem::MarkovBackground;

std::unique_ptr<CGenomeDatabaseItem> ReadDescription(const std::string& path, Platform& platform) {
  auto database = std::make_unique<CGenomeDatabaseItem>(FileNameOf(path));
  database->filePath = path;
  database->databaseFolder = FolderOf(path);
  if (!ReadGenomeDescriptionFile(path, *database, platform)) {
    platform.message(Sprintf(kCannotReadDescription, path.c_str()));
    return nullptr;
  }
  return database;
}

// The entry in the database's list, replacing one of the same name.
void Record(CGenomeDatabaseItem& database, int order, int step, int window, const std::string& folder) {
  CItemVec& list = database.subList(kBackgrounds);
  auto model = std::make_unique<CGenomeMarkovBGItem>(step, window, order);
  model->filePath = folder;
  CItem* entry = nullptr;
  for (auto& child : list.children) {
    if (child->name != model->name) continue;
    const bool wasDefault = database.DefaultSubItem(kBackgrounds) == child.get();
    child = std::move(model);
    entry = child.get();
    if (wasDefault) database.SetDefaultSubItem(kBackgrounds, entry);
  }
  if (entry == nullptr) entry = list.Append(std::move(model));
  if (database.DefaultSubItem(kBackgrounds) == nullptr) database.SetDefaultSubItem(kBackgrounds, entry);
}

// The project's genome database kept in the same folder takes the new list.
void UpdateProjectDatabase(CKorvanProject& project, const CGenomeDatabaseItem& source) {
  for (CItem* item : project.GenomeDatabases()) {
    auto* target = dynamic_cast<CGenomeDatabaseItem*>(item);
    if (target == nullptr || target->databaseFolder != source.databaseFolder) continue;
    target->SetDefaultSubItem(kBackgrounds, nullptr);
    CItemVec& list = target->subList(kBackgrounds);
    list.filePath = source.subList(kBackgrounds).filePath;
    list.children.clear();
    for (const auto& child : source.subList(kBackgrounds).children) {
      const auto& model = dynamic_cast<const CGenomeMarkovBGItem&>(*child);
      auto copy = std::make_unique<CGenomeMarkovBGItem>(model.step, model.window, model.order);
      copy->filePath = model.filePath;
      CItem* added = list.Append(std::move(copy));
      if (child.get() == source.DefaultSubItem(kBackgrounds)) target->SetDefaultSubItem(kBackgrounds, added);
    }
    project.setModified();
  }
}

}  // namespace

bool AddGenomeBackground(CKorvanProject& project, const std::string& toolFolder, const std::string& description,
                         int order, int step, int window) {
  Platform& platform = project.platform();
  if (order < 0 || order > kMaxOrder || step < 1 || window < 1) {
    platform.message(kBadModel);
    return false;
  }
  const auto database = ReadDescription(description, platform);
  if (!database) return false;
  CItemVec& list = database->subList(kBackgrounds);
  if (list.children.empty()) list.filePath = WithTrailingBackslash(database->databaseFolder + kBackgroundFolder);
  const std::string folder = WithTrailingBackslash(list.filePath + CGenomeMarkovBGItem::NameFor(step, window, order));
  const std::string command =
      Sprintf("\"%sseqdb_markov_bg\" -d %s -o %s -b %d -s %d -w %d", toolFolder.c_str(),
              QuotePath(database->subList(CGenomeDatabaseItem::Sequence).filePath).c_str(),
              QuotePath(folder).c_str(), order, step, window);
  if (project.RunCommand(command, database->databaseFolder, true) != 0) return false;
  Record(*database, order, step, window, folder);
  std::string text;
  WriteItemSection(*database, text, "item1");
  if (!WriteFileAtomically(database->filePath, text)) {
    platform.message(msg::kCannotOpenDestination);
    return false;
  }
  UpdateProjectDatabase(project, *database);
  return true;
}

}  // namespace korvan
