/*
 * Reads the exploration's genome options into GenomeWindows and counts a read bar's reads per
 * window along one chromosome, with the windows laid end to end at the chosen width.
 */
#include "peaks/genome_windows.h"

#include "peaks/window_grid.h"
#include "peaks/window_options.h"

namespace korvan::tools {

GenomeWindows ReadGenomeWindows(const ParsedOptions& options) {
  GenomeWindows genome;
  genome.listPath = options.value("g");
  genome.lengthPath = options.value("l");
  // The width defaults to 100 bases.
  genome.width = PositiveOption(options, "w", 100);
  genome.shifted = FlagOption(options, "z");
  genome.chromosomes = formats::ReadChromosomes(genome.listPath, genome.lengthPath);
  return genome;
}

std::vector<double> WindowReads(ReadBar& reads, const GenomeWindows& genome, const formats::Chromosome& chromosome,
                                double& dropped) {
  StrandReads strands = reads.Load(chromosome.name);
  // Positions are checked before any are dropped, and reads past the chromosome end are added to
  // the running total the caller keeps.
  CheckPositions(reads.path(), strands);
  dropped += DropPastChromosomeEnd(strands, chromosome);
  // Step equals width, so windows abut without overlapping.
  const WindowGrid grid(genome.width, genome.width, chromosome.length);
  const StrandWindows windows = CountWindows(strands, grid);
  std::vector<double> both(windows.forward.size());
  // Each window's value sums the forward and reverse strands.
  for (std::size_t k = 0; k < both.size(); ++k) both[k] = windows.both(k);
  return both;
}

std::vector<OptionSpec> GenomeWindowOptions() {
  return {{"g", "FILE", "the genome's chromosome list (chrlist.txt)", true},
          {"l", "FILE", "the genome's chromosome lengths (chrlen.txt)", true},
          {"w", "N", "the window size in bases (100)"},
          {"o", "FILE", "the report to write", true},
          {"z", "0|1", "1: count the shifted reads, INPUT_C.bar (0)"}};
}

}  // namespace korvan::tools
