#include "commands/genome_config.h"

#include <algorithm>

#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr CGenomeDatabaseItem::SubList kSubListOf[GenomeConfigDialog::kListCount] = {
    CGenomeDatabaseItem::Annotation, CGenomeDatabaseItem::GeneFile,
    CGenomeDatabaseItem::Conservation, CGenomeDatabaseItem::CodingRegion,
    CGenomeDatabaseItem::MarkovBackground};

// Drop-down lists sort their entries by name without regard to case.
void SortAsListed(std::vector<CItem*>& items) {
  std::stable_sort(items.begin(), items.end(), [](const CItem* a, const CItem* b) {
    return ToLower(a->name) < ToLower(b->name);
  });
}

// The last flagged entry in list order, as the list selects it; -1 for none.
int LastDefault(const std::vector<CItem*>& items) {
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->defaultFlag != 0) found = static_cast<int>(i);
  }
  return found;
}

CItem* At(const std::vector<CItem*>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

GenomeConfigDialog::GenomeConfigDialog(CKorvanProject& project)
    : genomes_(project.GenomeDatabases()) {
  SortAsListed(genomes_);
  SelectGenome(LastDefault(genomes_));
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

std::vector<std::string> GenomeConfigDialog::genomeNames() const {
  std::vector<std::string> names;
  names.reserve(genomes_.size());
  for (const CItem* genome : genomes_) names.push_back(genome->name);
  return names;
}

void GenomeConfigDialog::SelectGenome(int index) {
  genomeIndex_ = At(genomes_, index) != nullptr ? index : -1;
  for (int list = 0; list < kListCount; ++list) {
    components_[list] = ComponentsOf(genomeIndex_, static_cast<List>(list));
    selected_[list] = LastDefault(components_[list]);
  }
}

std::vector<std::string> GenomeConfigDialog::componentNames(List list) const {
  std::vector<std::string> names;
  names.reserve(components_[list].size());
  for (const CItem* item : components_[list]) names.push_back(item->name);
  return names;
}

std::vector<CItem*> GenomeConfigDialog::ComponentsOf(int genomeIndex, List list) const {
  std::vector<CItem*> items;
  // An entry of the category that is not a database has no components.
  const auto* genome = dynamic_cast<const CGenomeDatabaseItem*>(At(genomes_, genomeIndex));
  if (genome == nullptr) return items;
  for (const auto& child : genome->subList(kSubListOf[list]).children) items.push_back(child.get());
  SortAsListed(items);
  return items;
}

void GenomeConfigDialog::Apply(int genomeIndex, const Choices& choices) {
  auto* genome = dynamic_cast<CGenomeDatabaseItem*>(At(genomes_, genomeIndex));
  if (genome == nullptr) return;
  for (int list = 0; list < kListCount; ++list) {
    const std::vector<CItem*> items = ComponentsOf(genomeIndex, static_cast<List>(list));
    genome->SetDefaultSubItem(kSubListOf[list], At(items, choices[list]));
  }
}

}  // namespace korvan
