#pragma once
// The motif file the workbench writes for the module scan: per motif a line
// ">N" with its number of rows, then its N rows (A C G T weights, the MAT
// rule of motif/motifs.h). The workbench writes its line ends in text mode,
// so lines may end in any mix of CR and LF; blank lines are passed over.
// The motifs are named motif1, motif2, ... in file order.

#include <string>
#include <vector>

#include "motif/motifs.h"

namespace korvan::tools {

// Throws FormatError naming the file and line: a missing file, a row
// before the first count line, a count line that is not ">N" with N at
// least 1, a block whose rows do not match its count, a bad row.
std::vector<WeightMatrix> ReadModuleMotifs(const std::string& path);

}  // namespace korvan::tools
