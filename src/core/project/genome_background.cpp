/*
 * Adds a Markov background model to a genome database. The order, step and window are checked, the
 * description file is read, and the model's output folder is worked out under the database's
 * background list folder. The seqdb_markov_bg command line is built from these, and RunAndRecord
 * runs it with a callback that calls Record on the loaded database. Record swaps a background of
 * the same name for the new entry, keeping its default status, or else appends it. It then makes
 * the entry the default when the list has none.
 */
#include "project/genome_background.h"

#include <memory>

#include "fileio/atomic_file.h"
#include "paths/paths.h"
#include "platform.h"
#include "project/genome_description_update.h"
#include "project/messages.h"
#include "project/project.h"
#include "project/workspace_reader.h"
#include "project/workspace_writer.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kBadModel =
    "Error: a background needs an order from 0 to 8 and a step and a window of at least 1 base!";
constexpr const char* kBackgroundFolder = "background";
constexpr int kMaxOrder = 8;

using SubList = CGenomeDatabaseItem::SubList;
constexpr SubList kBackgrounds = CGenomeDatabaseItem::MarkovBackground;

// The entry in the database's list, replacing one of the same name.
void Record(CGenomeDatabaseItem& database, int order, int step, int window, const std::string& folder) {
  CItemVec& list = database.subList(kBackgrounds);
  auto model = std::make_unique<CGenomeMarkovBGItem>(step, window, order);
  model->filePath = folder;
  CItem* entry = nullptr;
  for (auto& child : list.children) {
    if (child->name != model->name) continue;
    // The default is checked before the assignment frees the old item, so a replaced default is
    // pointed at its replacement rather than left dangling.
    const bool wasDefault = database.DefaultSubItem(kBackgrounds) == child.get();
    child = std::move(model);
    entry = child.get();
    if (wasDefault) database.SetDefaultSubItem(kBackgrounds, entry);
  }
  if (entry == nullptr) entry = list.Append(std::move(model));
  if (database.DefaultSubItem(kBackgrounds) == nullptr) database.SetDefaultSubItem(kBackgrounds, entry);
}

}  // namespace

bool AddGenomeBackground(CKorvanProject& project, const std::string& toolFolder, const std::string& description,
                         int order, int step, int window) {
  Platform& platform = project.platform();
  // The order must lie in 0..8; step and window must each be at least one base.
  if (order < 0 || order > kMaxOrder || step < 1 || window < 1) {
    platform.message(kBadModel);
    return false;
  }
  const auto database = ReadGenomeDescription(description, platform);
  if (!database) return false;
  CItemVec& list = database->subList(kBackgrounds);
  // An empty list gets the folder "background" inside the database folder. A list that already has
  // entries keeps its recorded folder path.
  if (list.children.empty()) list.filePath = WithTrailingBackslash(database->databaseFolder + kBackgroundFolder);
  // The model folder is the list folder plus NameFor's name for these three numbers, ending in a
  // separator. That name is also the entry's name, which Record matches on.
  const std::string folder = WithTrailingBackslash(list.filePath + CGenomeMarkovBGItem::NameFor(step, window, order));
  // The tool folder is always wrapped in quotes by the template. The -d and -o paths are quoted
  // only when QuotePath finds a blank, tab, line end or quote in them.
  const std::string command =
      Sprintf("\"%sseqdb_markov_bg\" -d %s -o %s -b %d -s %d -w %d", toolFolder.c_str(),
              QuotePath(database->subList(CGenomeDatabaseItem::Sequence).filePath).c_str(),
              QuotePath(folder).c_str(), order, step, window);
  return RunAndRecord(project, *database, command, [&] { Record(*database, order, step, window, folder); },
                      {kBackgrounds});
}

}  // namespace korvan
