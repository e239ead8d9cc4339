#pragma once
// Lists of project items as the dialogs show them: sorted as a list box
// sorts, read by name and by position.

#include <cstdint>
#include <string>
#include <vector>

#include "project/items.h"

namespace korvan {

// Sorted by name without regard to case, as list boxes sort their entries.
void SortAsListed(std::vector<CItem*>& items);
// Position of the last item, in list order, whose flag is set; -1 for none.
int LastFlaggedIndex(const std::vector<CItem*>& items, std::int32_t CItem::*flag);
std::vector<std::string> NamesOf(const std::vector<CItem*>& items);
// The item at a position of the list; null outside it.
CItem* ItemAt(const std::vector<CItem*>& items, int index);

}  // namespace korvan
