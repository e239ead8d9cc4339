#pragma once
// The sorting tools, one file each.

#include <string>

#include "tool.h"

namespace korvan::tools {

Tool TilingSortTool();     // tsvsort
Tool AlignmentSortTool();  // tsvsort_text

// -m BYTES: the memory the sort may hold before it spills runs to disk.
OptionSpec SortBudgetOption();
std::uint64_t SortBudget(const ParsedOptions& options);

// The folder part of PATH with its '/', "" when it has none.
std::string FolderOfPath(const std::string& path);

}  // namespace korvan::tools
