#pragma once
// Writes one item as a section of a workspace file.

#include <string>

namespace korvan {

class CItem;

// Appends the section of the item to the text, in the layout of its type.
// The keyword names the item's category; empty writes none, so the type
// decides where the item lands when it is read back.
void WriteItemSection(const CItem& item, std::string& out, const std::string& section,
                      const std::string& keyword = {});

}  // namespace korvan
