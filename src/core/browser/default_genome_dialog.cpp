/*
 * Holds the project's genome databases and browser sessions as two item lists, sorted once in the
 * constructor. The names, the initial indexes and Apply all use that one order, so an index from
 * the dialog maps back to the item at the same position.
 */
#include "browser/default_genome_dialog.h"

#include <algorithm>

#include "project/item_lists.h"
#include "project/project.h"

namespace korvan {

namespace {

// Gives the position of the pointer in the list. It returns -1 for null or for an item not in the
// list, so a default outside the category shows no selection.
int IndexOf(const std::vector<CItem*>& items, const CItem* wanted) {
  if (wanted == nullptr) return -1;
  const auto found = std::find(items.begin(), items.end(), wanted);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

DefaultGenomeDialog::DefaultGenomeDialog(CKorvanProject& project)
    : project_(project),
      genomes_(project.GenomeDatabases()),
      sessions_(project.BrowserSessions()) {
  // The lists are sorted before any index is handed out. The list boxes must show the names in
  // this same order for the indexes to line up.
  SortAsListed(genomes_);
  SortAsListed(sessions_);
}

std::vector<std::string> DefaultGenomeDialog::genomeNames() const { return NamesOf(genomes_); }
std::vector<std::string> DefaultGenomeDialog::sessionNames() const { return NamesOf(sessions_); }

int DefaultGenomeDialog::initialGenomeIndex() const {
  return IndexOf(genomes_, project_.defaultGenome());
}

int DefaultGenomeDialog::initialSessionIndex() const {
  return IndexOf(sessions_, project_.defaultBrowserSession());
}

void DefaultGenomeDialog::Apply(int genomeIndex, int sessionIndex) {
  // An entry of the Genome Databases category that is not a database (a
  // hand-edited workspace can put one there) cannot be the default genome.
  if (auto* genome = dynamic_cast<CGenomeDatabaseItem*>(ItemAt(genomes_, genomeIndex))) {
    project_.SetDefaultGenome(genome);
  }
  // A null item from ItemAt leaves the session default as it was.
  if (CItem* session = ItemAt(sessions_, sessionIndex)) project_.SetDefaultBrowserSession(session);
}

}  // namespace korvan
