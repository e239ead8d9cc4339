#pragma once
// What the read converters share: the 5' end of an aligned read, the shift
// toward the fragment's middle, chromosome names as the aligners give them,
// and the counts they report.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/aln.h"

namespace korvan::tools {

// The 5' end of a read aligned from LEFTMOST (1-based) over LENGTH bases:
// LEFTMOST on the forward strand, its rightmost base on the reverse.
std::int64_t FivePrimeEnd(std::int64_t leftmost, std::int64_t length, char strand);

// Moves the position SHIFT bases downstream of the read (toward the middle
// of its fragment): forward up, reverse down. False when the result falls
// before position 1; such a read is dropped.
bool ShiftRead(formats::AlnRow& read, std::int64_t shift);

// "chr1.fa", "/genomes/chr1.fa" or "chr1.fasta" as "chr1".
std::string_view ChromosomeOfFile(std::string_view name);

struct ReadCounts {
  std::uint64_t written = 0, skipped = 0, beforeStart = 0;
  // "N reads written, M skipped (WHY)[, K shifted before position 1]".
  std::string Summary(const std::string& skippedWhy) const;
};

}  // namespace korvan::tools
