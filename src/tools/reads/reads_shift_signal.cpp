// reads_shift_signal: a read BAR (from reads_to_signal) with every read moved
// SHIFT bases toward the middle of its fragment, forward reads downstream
// and reverse reads upstream, written as INPUT_C.bar in the same layout.
// Reads that land on one position add up; a read moved before position 1
// is dropped. One chromosome is held at a time.

#include <cstdint>
#include <string>

#include "formats/bar.h"
#include "output_file.h"
#include "reads/read_bar.h"
#include "reads/strand_merge.h"
#include "reads/reads_tools.h"

namespace korvan::tools {

namespace {

constexpr const char* kShiftOutOfRange = "the shift must lie between -1000000000 and 1000000000";
constexpr std::int64_t kLargestShift = 1000000000;

// Moves every read by MOVE, leaving out (and counting) those that leave
// the positions a BAR can hold.
void Move(formats::BarSequence& reads, std::int64_t move, double& dropped) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < reads.positions.size(); ++i) {
    const std::int64_t pos = reads.positions[i] + move;
    if (pos < 1 || pos > INT32_MAX) {
      dropped += reads.values[i];
      continue;
    }
    reads.positions[kept] = static_cast<std::int32_t>(pos);
    reads.values[kept++] = reads.values[i];
  }
  reads.positions.resize(kept);
  reads.values.resize(kept);
}

void Run(const ParsedOptions& options) {
  const std::string input = options.value("i");
  const std::int64_t shift = IntegerOption(options, "s", 0);
  if (shift < -kLargestShift || shift > kLargestShift) throw UsageError(kShiftOutOfRange);
  ReadBar reads(input);
  OutputFile output(input + "_C.bar");
  formats::WriteBarHeader(output.writer(), static_cast<std::int32_t>(3 * reads.chromosomes().size()), {});
  double dropped = 0;
  for (const std::string& chromosome : reads.chromosomes()) {
    StrandReads strands = reads.Load(chromosome);
    Move(strands.forward, shift, dropped);
    Move(strands.reverse, -shift, dropped);
    formats::WriteBarSequence(output.writer(), MergeReads(strands.forward, strands.reverse, {}));
    formats::WriteBarSequence(output.writer(), MergeReads(strands.forward, {}, {{"strand", "+"}}));
    formats::WriteBarSequence(output.writer(), MergeReads(strands.reverse, {}, {{"strand", "-"}}));
  }
  output.Commit();
  Say(std::to_string(reads.chromosomes().size()) + " chromosomes shifted by " + std::to_string(shift) + ", " +
      std::to_string(static_cast<long long>(dropped)) + " reads moved off the chromosome dropped");
}

}  // namespace

Tool ReadsShiftSignalTool() {
  return {"reads_shift_signal", "read BAR -> INPUT_C.bar, reads moved toward the fragment middle",
          {{{"i", "FILE", "the read BAR file (from reads_to_signal) to read", true},
            {"s", "N", "the bases to move each read toward its fragment's middle"}}},
          Run};
}

}  // namespace korvan::tools
