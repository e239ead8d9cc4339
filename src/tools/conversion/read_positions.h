#pragma once
// What the read converters share: the 5' end of an aligned read, the shift
// toward the fragment's middle, chromosome names as the aligners give them,
// and the counts they report.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/aln.h"
#include "formats/line_reader.h"
#include "output_file.h"

namespace korvan::tools {

// The 5' end of a read aligned from LEFTMOST (1-based) over LENGTH bases:
// LEFTMOST on the forward strand, its rightmost base on the reverse.
std::int64_t FivePrimeEnd(std::int64_t leftmost, std::int64_t length, char strand);


// The aligners' strand letters: F is '+', R is '-'; anything else fails
// at the reader's line.
char StrandOfLetter(const formats::LineReader& lines, std::string_view letter);

// "chr1.fa", "/genomes/chr1.fa" or "chr1.fasta" as "chr1".
std::string_view ChromosomeOfFile(std::string_view name);

// The ALN output of a converter, which shifts, writes and counts its reads.
class AlnOutput {
 public:
  AlnOutput(const std::string& path, std::int64_t shift, bool append = false)
      : output_(path, append), shift_(shift) {}

  // Moves the read SHIFT bases downstream (toward the middle of its
  // fragment: forward up, reverse down) and writes it; a read moved before
  // position 1 is dropped and counted.
  void Add(formats::AlnRow& read);
  // A read the converter does not keep.
  void Skip() { ++skipped_; }
  // Renames the output into place and says "N reads written, M skipped
  // (WHY)[, K shifted before position 1]".
  void Finish(const std::string& skippedWhy);

 private:
  OutputFile output_;
  std::int64_t shift_;
  std::uint64_t written_ = 0, skipped_ = 0, beforeStart_ = 0;
};

}  // namespace korvan::tools
