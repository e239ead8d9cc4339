#pragma once
// "Change Strand": rewrites a matrix file as the matrix of the reverse
// complementary motif, by reversing both the lines and the fields of each
// line (the columns are A C G T, so reversed they are T G C A).

#include <string>
#include <vector>

#include "platform.h"

namespace korvan {

// The new file content: lines last to first, each with its blank-separated
// fields reversed and a blank before the last one written. Tabs count as
// blanks; an empty line becomes a single blank.
std::string ReversedStrandText(const std::vector<std::string>& lines);

// Rewrites the file in place. When it cannot be read: "Unable to open
// file". When it cannot be written it keeps its old content and nothing is
// said. False in both cases.
bool ChangeStrand(const std::string& path, Platform& platform);

}  // namespace korvan
