#pragma once
// The loop of the tools that add columns to COD regions: every row of the
// input is written again with its own columns, then the added ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/cod.h"

namespace korvan::tools {

class OutputFile;

// Writes the header (the input's value columns, then ADDED) and, for every
// row, the row and the ADDED.size() values ANNOTATE puts in VALUES (a
// missing value is "NA"). Returns the number of rows.
std::uint64_t AnnotateRegions(
    const std::string& input, OutputFile& output, const std::vector<std::string>& added,
    const std::function<void(const formats::CodRow& row, std::vector<std::string>& values)>& annotate);

}  // namespace korvan::tools
