// reads_shift_signal: a read BAR (from reads_to_signal) with every read moved
// SHIFT bases toward the middle of its fragment, forward reads downstream
// and reverse reads upstream, written as INPUT_C.bar in the same layout.
// Reads that land on one position add up; a read moved before position 1
// is dropped.

#include <cstdint>
#include <string>

#include "formats/bar.h"
#include "formats/format_error.h"
#include "output_file.h"
#include "reads/read_counts.h"
#include "reads/reads_tools.h"

namespace korvan::tools {

namespace {

constexpr const char* kNoStrands =
    "holds no sequences tagged with a strand; make it with reads_to_signal";
constexpr const char* kShiftOutOfRange = "the shift must lie between -1000000000 and 1000000000";
constexpr std::int64_t kLargestShift = 1000000000;

void Run(const ParsedOptions& options) {
  const std::string input = options.value("i");
  const std::int64_t shift = IntegerOption(options, "s", 0);
  if (shift < -kLargestShift || shift > kLargestShift) throw UsageError(kShiftOutOfRange);
  const formats::BarFile bar = formats::ReadBar(input);
  ReadCounts counts;
  std::uint64_t stranded = 0, offChromosome = 0;
  for (const auto& sequence : bar.sequences) {
    const std::string strand = sequence.tag("strand");
    if (strand != "+" && strand != "-") continue;
    ++stranded;
    ChromosomeCounts& chromosome = counts.Chromosome(sequence.name);
    chromosome.group = sequence.group;
    chromosome.version = sequence.version;
    const std::int64_t move = strand == "+" ? shift : -shift;
    for (std::size_t i = 0; i < sequence.positions.size(); ++i) {
      const std::int64_t pos = sequence.positions[i] + move;
      if (pos < 1 || pos > INT32_MAX) {
        ++offChromosome;
        continue;
      }
      counts.Add(sequence.name, static_cast<std::int32_t>(pos), strand[0], sequence.values[i]);
    }
  }
  if (stranded == 0) throw formats::FormatError(input, 0, kNoStrands);
  counts.Compact();
  OutputFile output(input + "_C.bar");
  formats::WriteBar(output.writer(), counts.ReadBar());
  output.Commit();
  Say(std::to_string(counts.chromosomes().size()) + " chromosomes shifted by " + std::to_string(shift) +
      ", " + std::to_string(offChromosome) + " positions moved off the chromosome dropped");
}

}  // namespace

Tool ReadsShiftSignalTool() {
  return {"reads_shift_signal", "read BAR -> INPUT_C.bar, reads moved toward the fragment middle",
          {{{"i", "FILE", "the read BAR file (from reads_to_signal) to read", true},
            {"s", "N", "the bases to move each read toward its fragment's middle"}}},
          Run};
}

}  // namespace korvan::tools
