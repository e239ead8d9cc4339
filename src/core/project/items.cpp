/*
 * Builds the item classes: plain entries appended to containers, Markov background entries named
 * from their parameters, and containers whose constructors create fixed sub-lists in a set order.
 * The index-based accessors in the header rely on that order. The genome database's default
 * pointers keep each sub-list's defaultFlag in step.
 */
#include "project/items.h"

#include "text/text.h"

namespace korvan {

std::string CaptionOf(const CItem& item) {
  return item.defaultFlag != 0 ? item.name + " (default)" : item.name;
}

CItem* CItemVec::AppendNew(TypeCode type, std::string name, std::string filePath) {
  auto item = std::make_unique<CItem>(type, std::move(name));
  item->filePath = std::move(filePath);
  return Append(std::move(item));
}

CGenomeMarkovBGItem::CGenomeMarkovBGItem(std::int32_t step, std::int32_t window,
                                         std::int32_t order)
    : CItem(types::GENOMEMARKOVBG, NameFor(step, window, order)),
      step(step),
      window(window),
      order(order) {}

std::string CGenomeMarkovBGItem::NameFor(std::int32_t step, std::int32_t window,
                                         std::int32_t order) {
  // For example, step 100, window 1000 and order 3 give S100_W1000_ORDER3.
  return Sprintf("S%d_W%d_ORDER%d", step, window, order);
}

CGenomeDatabaseItem::CGenomeDatabaseItem(std::string name)
    : CItemVec(types::GENOMEDATABASE, std::move(name)) {
  // These appends must follow the SubList enum order, since subList uses that value as the index
  // into children.
  Append(std::make_unique<CItemVec>(types::GENOMEANNOTVEC, "annotation"));
  Append(std::make_unique<CItemVec>(types::GENOMEGENEFILEVEC, "genefile"));
  Append(std::make_unique<CItemVec>(types::GENOMECDSVEC, "coding region"));
  Append(std::make_unique<CItemVec>(types::GENOMECONSVEC, "conservation"));
  Append(std::make_unique<CItemVec>(types::GENOMEMARKOVBGVEC, "markov background"));
  Append(std::make_unique<CItemVec>(types::GENOMESEQVEC, "sequence"));
}

void CGenomeDatabaseItem::SetDefaultSubItem(SubList which, CItem* item) {
  // The old default's flag is cleared only when it is a different item, so setting the current
  // default again keeps its flag; passing null only clears.
  if (defaults_[which] != nullptr && defaults_[which] != item) defaults_[which]->defaultFlag = 0;
  defaults_[which] = item;
  if (item != nullptr) item->defaultFlag = 1;
}

CAffyTilingArrayExpItem::CAffyTilingArrayExpItem(std::string name)
    : CItemVec(types::AFFYTILINGEXP, std::move(name)) {
  Append(std::make_unique<CItemVec>(types::BPMAPVEC, "BPMAP"));
  Append(std::make_unique<CItemVec>(types::CELEXP, "CEL"));
}

CBARTilingArrayExpItem::CBARTilingArrayExpItem(std::string name)
    : CItemVec(types::BARTILINGEXP, std::move(name)) {
  Append(std::make_unique<CItemVec>(types::BAREXP, "BAR"));
}

}  // namespace korvan
