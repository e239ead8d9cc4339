// reads_to_signal: an ALN file as a read BAR S.bar (both strands, then each
// strand tagged) and one BAR per strand, S.bar_F.bar and S.bar_R.bar; each
// 5' end holds its number of reads, or the sum of the ALN's counts.

#include <limits>
#include <string>

#include "conversion/conversion_tools.h"
#include "formats/aln.h"
#include "output_file.h"
#include "reads/read_counts.h"
#include "reads/reads_tools.h"

namespace korvan::tools {

namespace {

constexpr const char* kPositionTooLarge = "the position does not fit a BAR file";

void Run(const ParsedOptions& options) {
  const std::string input = options.value("i");
  formats::AlnReader reader(input);
  ReadCounts counts;
  formats::AlnRow row;
  std::uint64_t reads = 0;
  while (reader.Next(row)) {
    if (row.pos > std::numeric_limits<std::int32_t>::max()) {
      reader.lines().Fail(kPositionTooLarge);
    }
    counts.Add(row.chr, static_cast<std::int32_t>(row.pos), row.strand, row.count);
    ++reads;
  }
  const std::string signal = options.value("o");
  counts.Compact();
  OutputFile both(signal), forward(signal + "_F.bar"), reverse(signal + "_R.bar");
  counts.WriteReadBar(both.writer());
  counts.WriteStrandBar(forward.writer(), '+');
  counts.WriteStrandBar(reverse.writer(), '-');
  CommitAll({&both, &forward, &reverse});
  Say(std::to_string(reads) + " reads on " + std::to_string(counts.chromosomes().size()) +
      " chromosomes written");
}

}  // namespace

Tool ReadsToSignalTool() {
  return {"reads_to_signal", "ALN reads -> BAR signal S.bar, S.bar_F.bar, S.bar_R.bar",
          {{InputOption("ALN read file"), OutputOption("BAR signal file")}}, Run};
}

}  // namespace korvan::tools
