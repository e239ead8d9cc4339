/*
 * Option checks and read trimming that the window tools share. PositiveOption and FlagOption
 * narrow the integer IntegerOption returns and throw UsageError otherwise. CheckChromosomesListed
 * rejects a read BAR naming a chromosome the genome list lacks, and DropPastChromosomeEnd trims
 * each strand to the chromosome's length.
 */
#include "peaks/window_options.h"

#include <algorithm>

#include "formats/format_error.h"

namespace korvan::tools {

std::int64_t PositiveOption(const ParsedOptions& options, const std::string& name, std::int64_t fallback) {
  const std::int64_t value = IntegerOption(options, name, fallback);
  // Zero and negative values both fail here, so a size of 0 never reaches the window arithmetic.
  if (value < 1) throw UsageError("option -" + name + " must be at least 1");
  return value;
}

bool FlagOption(const ParsedOptions& options, const std::string& name) {
  const std::int64_t value = IntegerOption(options, name, 0);
  // Any other integer, such as 2 or -1, throws rather than being read as true.
  if (value != 0 && value != 1) throw UsageError("option -" + name + " takes 0 or 1");
  return value == 1;
}

void CheckChromosomesListed(const ReadBar& reads, const std::vector<formats::Chromosome>& genome,
                            const std::string& listPath) {
  for (const std::string& name : reads.chromosomes()) {
    // A linear scan of the genome list for each chromosome of the reads, so the cost is their
    // product.
    const bool listed = std::any_of(genome.begin(), genome.end(),
                                    [&](const formats::Chromosome& chromosome) { return chromosome.name == name; });
    if (!listed) {
      throw formats::FormatError(reads.path(), 0,
                                 "holds reads on " + name + ", which " + listPath +
                                     " does not list; choose the genome the reads were aligned to");
    }
  }
}

double DropPastChromosomeEnd(StrandReads& reads, const formats::Chromosome& chromosome) {
  double dropped = 0;
  for (auto* sequence : {&reads.forward, &reads.reverse}) {
    const auto& p = sequence->positions;
    // upper_bound needs ascending positions and returns the first one past the length, so a read
    // exactly on the last base stays. With positions {5, 10, 12} and length 10, keep is 2 and only
    // the read at 12 goes.
    const auto keep = static_cast<std::size_t>(std::upper_bound(p.begin(), p.end(), chromosome.length) - p.begin());
    // The dropped values are summed before the resize discards them.
    for (std::size_t i = keep; i < p.size(); ++i) dropped += sequence->values[i];
    sequence->positions.resize(keep);
    sequence->values.resize(keep);
  }
  return dropped;
}

}  // namespace korvan::tools
