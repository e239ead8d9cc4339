/*
 * Keeps the project's item tree: the root owns one container per category, built in the
 * constructor, and the add, remove, rename and sort methods keep the per-category name indexes,
 * the default and current pointers and the modified flag in step with it. Queries return raw
 * pointers into one category's children, which the tree keeps owning. Adding checks the name index
 * first and asks the user before repointing a same-named item at a new file.
 */
#include "project/project.h"

#include <algorithm>

#include "platform.h"
#include "project/held_outputs.h"

namespace korvan {

namespace {
constexpr const char* kOptionsSection = "options";
}  // namespace

CKorvanProject::CKorvanProject(Platform& platform)
    : CItemVec(types::PROJECT, {}), CDialogSupport(kOptionsSection, this), platform_(platform) {
  // categoryAt(i) returns the i-th container appended here, so category:: values are positions in
  // Categories().
  for (const auto& info : Categories()) {
    Append(std::make_unique<CItemVec>(info.containerType, std::string(info.caption)));
  }
}

CKorvanProject::~CKorvanProject() = default;

// A leaf matches only by identity; a container searches every descendant and stops at the first
// hit.
bool ContainsItem(const CItem& tree, const CItem* item) {
  if (&tree == item) return true;
  const auto* container = dynamic_cast<const CItemVec*>(&tree);
  if (container == nullptr) return false;
  return std::any_of(container->children.begin(), container->children.end(),
                     [item](const auto& child) { return ContainsItem(*child, item); });
}

// Only direct children are checked, so items inside datasets are not found.
std::vector<CItem*> CKorvanProject::ItemsOfType(int categoryIndex, TypeCode type) const {
  std::vector<CItem*> items;
  for (const auto& child : categoryAt(categoryIndex).children) {
    if (child->type == type) items.push_back(child.get());
  }
  return items;
}

std::vector<CItem*> CKorvanProject::BrowserSessions() const {
  return ItemsOfType(category::BrowserSessions, types::BROWSERINI);
}

// Unlike the other queries, this applies no type filter.
std::vector<CItem*> CKorvanProject::GenomeDatabases() const {
  std::vector<CItem*> items;
  for (const auto& child : categoryAt(category::GenomeDatabases).children) {
    items.push_back(child.get());
  }
  return items;
}

std::vector<CItem*> CKorvanProject::RegionsCOD() const {
  return ItemsOfType(category::GenomicRegions, types::COD);
}
std::vector<CItem*> CKorvanProject::RegionsBED() const {
  return ItemsOfType(category::GenomicRegions, types::BED);
}
std::vector<CItem*> CKorvanProject::MotifConsensuses() const {
  return ItemsOfType(category::Motifs, types::CONS);
}
std::vector<CItem*> CKorvanProject::MotifConsensusLists() const {
  return ItemsOfType(category::Motifs, types::CONSL);
}
std::vector<CItem*> CKorvanProject::MotifMatrices() const {
  return ItemsOfType(category::Motifs, types::MAT);
}
std::vector<CItem*> CKorvanProject::MotifMatrixLists() const {
  return ItemsOfType(category::Motifs, types::MATL);
}
std::vector<CItem*> CKorvanProject::TextTables() const {
  return ItemsOfType(category::Others, types::TXT);
}
std::vector<CItem*> CKorvanProject::FastaSequences() const {
  return ItemsOfType(category::Sequences, types::FASTA);
}
std::vector<CItem*> CKorvanProject::AffyDatasets() const {
  return ItemsOfType(category::TilingArrayDatasets, types::AFFYTILINGEXP);
}
std::vector<CItem*> CKorvanProject::BarDatasets() const {
  return ItemsOfType(category::TilingArrayDatasets, types::BARTILINGEXP);
}

// Standalone BAR items come first, then the files of each BAR dataset's sample groups. For
// example, one standalone signal plus a dataset of 2 samples × 3 libraries gives 7 pointers.
std::vector<CItem*> CKorvanProject::AllBarSignals() const {
  std::vector<CItem*> items = ItemsOfType(category::Signals, types::BAR);
  for (CItem* dataset : BarDatasets()) {
    for (const auto& group : static_cast<CBARTilingArrayExpItem*>(dataset)->barList().children) {
      for (const auto& bar : static_cast<CItemVec&>(*group).children) {
        if (bar->type == types::BAR) items.push_back(bar.get());
      }
    }
  }
  return items;
}

// kAlreadyPresent covers both a same-path duplicate and a repointed one; on that result and on
// kAddRefused the passed item is destroyed on return.
AddResult CKorvanProject::AddItemToCategory(std::unique_ptr<CItem> item, int categoryIndex) {
  // Names from a tool's output list may carry the line end.
  while (!item->name.empty() && (item->name.back() == '\r' || item->name.back() == '\n')) {
    item->name.pop_back();
  }
  CItemVec& target = categoryAt(categoryIndex);
  // Every append below is reported to the index so that later lookups stay current.
  CItem* existing = nameIndex_[categoryIndex].Find(target, item->name);
  if (existing == nullptr) {
    nameIndex_[categoryIndex].Appended(target, target.Append(std::move(item)));
    setModified();
    return kAdded;
  }
  // Same name and same path count as the same item: nothing changes, not even the modified flag.
  if (existing->filePath == item->filePath) return kAlreadyPresent;
  if (!platform_.askYesNo(
          "Item with the same name, but different direcory location already exists.  replace it?")) {
    return kAddRefused;
  }
  // Only the path is taken; the existing item keeps its place, flags and children.
  existing->filePath = item->filePath;
  setModified();
  return kAlreadyPresent;
}

AddResult CKorvanProject::AddItem(std::unique_ptr<CItem> item) {
  const int index = CategoryOfType(item->type);
  return AddItemToCategory(std::move(item), index);
}

// Searches by pointer only in the category of the item's type, so an item stored anywhere else
// gives null.
std::unique_ptr<CItem> CKorvanProject::RemoveItem(const CItem* item) {
  auto& list = categoryAt(CategoryOfType(item->type)).children;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [item](const auto& child) { return child.get() == item; });
  if (found == list.end()) return nullptr;
  // The item stays alive after the erase so that ForgetDefaultsOf can still walk it.
  std::unique_ptr<CItem> removed = std::move(*found);
  list.erase(found);
  ForgetDefaultsOf(removed.get());
  setModified();
  return removed;
}

// Passing null clears the default; setting the same item again keeps its flag at 1.
void CKorvanProject::SetDefaultGenome(CGenomeDatabaseItem* item) {
  if (defaultGenome_ != nullptr && defaultGenome_ != item) defaultGenome_->defaultFlag = 0;
  defaultGenome_ = item;
  if (item != nullptr) item->defaultFlag = 1;
  setModified();
}

void CKorvanProject::SetDefaultBrowserSession(CItem* item) {
  if (defaultBrowserSession_ != nullptr && defaultBrowserSession_ != item) {
    defaultBrowserSession_->defaultFlag = 0;
  }
  defaultBrowserSession_ = item;
  if (item != nullptr) item->defaultFlag = 1;
  setModified();
}

// Unlike the default setters, this leaves the modified flag alone.
void CKorvanProject::SetCurrentItem(CItem* item) {
  if (currentItem_ != nullptr && currentItem_ != item) currentItem_->currentFlag = 0;
  currentItem_ = item;
  if (item != nullptr) item->currentFlag = 1;
}

void CKorvanProject::RenameItem(CItem& item, std::string name) {
  item.name = std::move(name);
  // A keyword may have put the item outside its type's category.
  for (auto& index : nameIndex_) index.Invalidate();
  setModified();
}

// Example: 'Zeta' sorts before 'alpha' because 'Z' is byte 90 and 'a' is 97.
void CKorvanProject::SortCategory(CItemVec& container) {
  // std::string compares bytes as unsigned characters; a stable sort keeps
  // every item even if two names were ever equal.
  std::stable_sort(container.children.begin(), container.children.end(),
                   [](const auto& a, const auto& b) { return a->name < b->name; });
  setModified();
}

}  // namespace korvan
