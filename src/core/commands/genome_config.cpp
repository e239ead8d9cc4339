/*
 * Backs the genome settings dialog. It holds the project's genome databases in listed order and,
 * for the selected genome, the components of each of the five categories together with the index
 * of the flagged default in each. SelectGenome rebuilds both arrays; Apply writes one chosen index
 * per category back as that genome's default sub-item. kSubListOf ties each dialog list to its
 * sub-list.
 */
#include "commands/genome_config.h"

#include <algorithm>

#include "project/item_lists.h"
#include "project/project.h"

namespace korvan {

namespace {

// Entry i is the sub-list shown as List value i; SelectGenome, ComponentsOf and Apply all index it
// that way, so its order must follow the List values.
constexpr CGenomeDatabaseItem::SubList kSubListOf[GenomeConfigDialog::kListCount] = {
    CGenomeDatabaseItem::Annotation, CGenomeDatabaseItem::GeneFile,
    CGenomeDatabaseItem::Conservation, CGenomeDatabaseItem::CodingRegion,
    CGenomeDatabaseItem::MarkovBackground};

}  // namespace

GenomeConfigDialog::GenomeConfigDialog(CKorvanProject& project)
    : genomes_(project.GenomeDatabases()) {
  SortAsListed(genomes_);
  // The dialog opens on the last genome flagged as default; an index that names no genome is
  // stored as -1.
  SelectGenome(LastFlaggedIndex(genomes_, &CItem::defaultFlag));
}

const char* GenomeConfigDialog::LabelOf(List list) {
  switch (list) {
    case Annotation: return "Default Annotation File =";
    case GeneFile: return "Default Browser Genefile =";
    case Conservation: return "Default Conservation Score =";
    case CodingRegion: return "Default CDS Indicator =";
    case MarkovBackground: return "Default Background Model =";
  }
  return "";
}

CGenomeDatabaseItem* GenomeConfigDialog::GenomeAt(int index) const {
  return dynamic_cast<CGenomeDatabaseItem*>(ItemAt(genomes_, index));
}

std::vector<std::string> GenomeConfigDialog::genomeNames() const {
  return NamesOf(genomes_);
}

void GenomeConfigDialog::SelectGenome(int index) {
  // An index that names no genome becomes -1, and ComponentsOf then gives empty lists for every
  // category.
  genomeIndex_ = ItemAt(genomes_, index) != nullptr ? index : -1;
  for (int list = 0; list < kListCount; ++list) {
    components_[list] = ComponentsOf(genomeIndex_, static_cast<List>(list));
    selected_[list] = LastFlaggedIndex(components_[list], &CItem::defaultFlag);
  }
}

std::vector<std::string> GenomeConfigDialog::componentNames(List list) const {
  return NamesOf(components_[list]);
}

std::vector<CItem*> GenomeConfigDialog::ComponentsOf(int genomeIndex, List list) const {
  std::vector<CItem*> items;
  // An entry of the category that is not a database has no components.
  const auto* genome = dynamic_cast<const CGenomeDatabaseItem*>(ItemAt(genomes_, genomeIndex));
  if (genome == nullptr) return items;
  // The components are copied as raw pointers; the genome's sub-lists still own them.
  for (const auto& child : genome->subList(kSubListOf[list]).children) items.push_back(child.get());
  SortAsListed(items);
  return items;
}

// Each category's components are rebuilt and sorted just as SelectGenome did, so each choice
// indexes the same order the dialog showed; a genome index that names no database changes nothing.
void GenomeConfigDialog::Apply(int genomeIndex, const Choices& choices) {
  auto* genome = dynamic_cast<CGenomeDatabaseItem*>(ItemAt(genomes_, genomeIndex));
  if (genome == nullptr) return;
  for (int list = 0; list < kListCount; ++list) {
    const std::vector<CItem*> items = ComponentsOf(genomeIndex, static_cast<List>(list));
    genome->SetDefaultSubItem(kSubListOf[list], ItemAt(items, choices[list]));
  }
}

}  // namespace korvan
