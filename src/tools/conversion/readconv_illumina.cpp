// readconv_illumina: Illumina export alignments (s_N_export.txt, one read a
// line in 22 tab-separated columns) as ALN reads (chr, 5' end, strand).
// Columns used: 9 the read, 11 the match chromosome (a genome file such as
// chr1.fa, or a code: NM, QC, RM, or hit counts N0:N1:N2 for reads without
// a unique match), 13 the 1-based leftmost position, 14 the strand F/R, 22
// the filter flag. Reads without a unique match or that failed the filter
// (N) are skipped. A reverse read's 5' end is its rightmost base; -s then
// moves each read that many bases downstream.

#include <vector>

#include "conversion/conversion_tools.h"
#include "conversion/read_positions.h"
#include "formats/fields.h"
#include "formats/line_reader.h"
#include "formats/region_fields.h"

namespace korvan::tools {

namespace {

constexpr std::size_t kReadColumn = 8;
constexpr std::size_t kChromosomeColumn = 10;
constexpr std::size_t kPositionColumn = 12;
constexpr std::size_t kStrandColumn = 13;
constexpr std::size_t kFilterColumn = 21;
constexpr std::int64_t kDefaultShift = 12;

bool Unmatched(std::string_view chromosome) {
  return chromosome.empty() || chromosome == "NM" || chromosome == "QC" || chromosome == "RM" ||
         chromosome.find(':') != std::string_view::npos;
}

void Run(const ParsedOptions& options) {
  const std::int64_t shift = IntegerOption(options, "s", kDefaultShift);
  formats::LineReader lines(options.value("i"));
  AlnOutput output(options.value("o"), shift);
  std::vector<std::string_view> f;
  std::string_view line;
  formats::AlnRow read;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    formats::SplitTabs(line, f);
    if (f.size() <= kStrandColumn) lines.Fail("an export line needs at least 14 tab-separated columns");
    const bool failedFilter = f.size() > kFilterColumn && f[kFilterColumn] == "N";
    if (Unmatched(f[kChromosomeColumn]) || failedFilter) {
      output.Skip();
      continue;
    }
    const std::int64_t leftmost = formats::CheckedPosition(lines, f[kPositionColumn]);
    read.chr = ChromosomeOfFile(f[kChromosomeColumn]);
    read.strand = StrandOfLetter(lines, f[kStrandColumn]);
    read.pos = FivePrimeEnd(leftmost, static_cast<std::int64_t>(f[kReadColumn].size()), read.strand);
    output.Add(read);
  }
  output.Finish("no unique match, or failed the filter");
}

}  // namespace

Tool ReadsFromIlluminaTool() {
  return {"readconv_illumina", "Illumina export alignments -> ALN reads",
          {{InputOption("export file"),
            OutputOption("ALN file"),
            {"s", "BASES", "move each read this many bases downstream (default 12)"}}},
          Run};
}

}  // namespace korvan::tools
