#pragma once
// What array_import writes: a BAR per array, and for the single outputs
// every library's probes together with one value column per sample, as a
// BAR or a tiling TXT.

#include <string>
#include <vector>

#include "arrays/import_signal.h"
#include "formats/files.h"

namespace korvan::tools {

// The signal of ARRAY (a sample's index) of the library; two columns,
// position and value, a sequence per chromosome.
void WriteArrayBar(formats::FileWriter& out, const LibrarySignal& signal, std::size_t array);

// Chromosomes in order of first appearance over the libraries; a position
// that two libraries share takes the mean of their values.
struct CombinedSignal {
  std::vector<SignalChromosome> chromosomes;
};
CombinedSignal CombineLibraries(const std::vector<LibrarySignal>& libraries);

// A BAR of 1 + samples columns: position (int32), then a float per sample.
void WriteCombinedBar(formats::FileWriter& out, const CombinedSignal& signal);
// "#chr  pos  ALIAS..." then a line per probe.
void WriteCombinedText(formats::FileWriter& out, const CombinedSignal& signal,
                       const std::vector<std::string>& aliases);

}  // namespace korvan::tools
