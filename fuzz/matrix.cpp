// The matrix reader with the three matrix actions: change strand, copy as
// consensus, copy as sequences.

#include <string>

#include "fuzz_support.h"
#include "matrix/change_strand.h"
#include "matrix/copy_as_consensus.h"
#include "matrix/copy_as_sequences.h"
#include "matrix/matrix_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = korvan::SplitMatrixLines(korvan_fuzz::AsText(data, size));
  for (const auto& line : lines) {
    // Whatever the input, each line the splitter gives must be at most 999 bytes and hold no CR or
    // LF.
    FUZZ_CHECK(line.size() <= 999);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  }

  const std::string reversed = korvan::ReversedStrandText(lines);
  // Reversing the strand may add lines but must lose none once its text is split again.
  FUZZ_CHECK(korvan::SplitMatrixLines(reversed).size() >= lines.size());

  // The consensus text is not checked; this call must only not crash.
  korvan::MatrixConsensusText(lines);

  const std::string sequences = korvan::MatrixSequencesText(lines);
  const auto rows = korvan_fuzz::SplitAt(sequences, '\n');
  // The text ends with a line feed, so splitting gives one empty piece after the sequence rows.
  FUZZ_CHECK(rows.size() == korvan::kMatrixSequenceCount + 1 && rows.back().empty());
  for (std::size_t i = 0; i < korvan::kMatrixSequenceCount; ++i) {
    // Each sequence row holds one lower-case base per matrix line.
    FUZZ_CHECK(rows[i].size() == lines.size());
    FUZZ_CHECK(rows[i].find_first_not_of("acgtn") == std::string::npos);
  }
  return 0;
}
