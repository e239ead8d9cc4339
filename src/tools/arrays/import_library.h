#pragma once
// One library of an array dataset: where each probe of the BPMAP lies on
// the genome and which cells of an array hold its perfect match (PM) and
// mismatch (MM), and the arrays' values of those cells.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/bpmap.h"
#include "formats/cel.h"

namespace korvan::tools {

struct LibraryProbe {
  std::size_t chromosome = 0;  // into ImportLibrary::chromosomes
  std::int32_t position = 0;   // 1-based, the probe's middle base
  std::size_t pm = 0;          // into ImportLibrary::cells
  std::optional<std::size_t> mm;  // none for a PM-only sequence
};

struct LibraryChromosome {
  std::string name, group, version;
};

struct ImportLibrary {
  std::string path;
  std::vector<LibraryChromosome> chromosomes;  // in order of first appearance
  std::vector<LibraryProbe> probes;            // in the BPMAP's order
  std::vector<formats::CelCell> cells;         // each cell a probe uses, once
  std::int32_t maxX = -1, maxY = -1;           // the largest cell coordinates used
  std::size_t pmOnlySequences = 0;
};

// The BPMAP at PATH as probes; a position or cell beyond what a BAR or a
// CEL can hold throws FormatError naming PATH.
ImportLibrary ReadImportLibrary(const std::string& path);

// The values of the library's cells in the CEL at PATH, masked and outlier
// cells NaN when asked. A CEL too small for the library's cells throws
// FormatError naming PATH and the library.
std::vector<double> LibraryCellValues(const ImportLibrary& library, const std::string& path,
                                      bool removeMasked, bool removeOutliers);

}  // namespace korvan::tools
