#pragma once
// The explorer's "Properties" action: the item's file path in a message.

#include <optional>
#include <string>

namespace korvan {

class CItem;
class Platform;

// The text shown for BROWSERINI, COD, FASTA, MAT and MATL items (their file
// path); none for other types.
std::optional<std::string> ItemPropertiesText(const CItem& item);

void ShowItemProperties(Platform& platform, const CItem& item);

}  // namespace korvan
