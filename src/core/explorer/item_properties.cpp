/*
 * Maps an item's type to the text of its Properties message and shows that message only when the
 * type has one; other types show nothing.
 */
#include "explorer/item_properties.h"

#include "platform.h"
#include "project/items.h"

namespace korvan {

std::optional<std::string> ItemPropertiesText(const CItem& item) {
  switch (item.type) {
    case types::BROWSERINI:
    case types::COD:
    case types::FASTA:
    case types::MAT:
    case types::MATL:
      return item.filePath;
    default:
      return std::nullopt;
  }
}

void ShowItemProperties(Platform& platform, const CItem& item) {
  if (const auto text = ItemPropertiesText(item)) platform.message(*text);
}

}  // namespace korvan
