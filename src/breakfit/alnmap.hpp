// The ".alnmap" cache: per-gene break counts written after an alignment file
// has been counted, and read instead of that file on later runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "genes.hpp"

namespace breakfit {

// The path itself when it already names a map, else the path + ".alnmap".
std::string mapPathFor(const std::string& alignmentPath);

bool writeAlignmentMap(const GeneIndex& genes, const std::string& path);
// Adds the map's counts to those present; false when it cannot be opened.
bool readAlignmentMap(GeneIndex& genes, const std::string& path);

// Loads the break counts of up to two alignment files (or their maps), so
// that the counts hold the sum of both.
void loadBreaks(GeneIndex& genes, const std::vector<std::string>& alignmentPaths);

}  // namespace breakfit
