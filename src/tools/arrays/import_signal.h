#pragma once
// From the cell values of a library's arrays to probe signals on the
// genome, in the argument file's order: truncation and log2 before
// normalisation, quantile normalisation across the arrays, PM or PM - MM,
// truncation and log2 after.

#include <cstdint>
#include <vector>

#include "arrays/import_arguments.h"
#include "arrays/import_library.h"

namespace korvan::tools {

struct SignalChromosome {
  LibraryChromosome names;
  std::vector<std::int32_t> positions;       // ascending, each once
  std::vector<std::vector<float>> values;    // per array, one per position
};

struct LibrarySignal {
  std::vector<SignalChromosome> chromosomes;  // those with a probe left, in the library's order
  std::size_t probes = 0;                     // probes of the library
  std::size_t missing = 0;                    // left out: missing in some array
};

// COLUMNS: per array, the values of the library's cells (NaN where
// missing). Values <= 0 before a log become missing. A probe missing in any
// array is left out of all; probes at the same position are averaged.
LibrarySignal ComputeLibrarySignal(const ImportLibrary& library, std::vector<std::vector<double>> columns,
                                   const ImportArguments& arguments);

}  // namespace korvan::tools
