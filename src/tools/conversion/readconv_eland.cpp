// readconv_eland: ELAND alignments as ALN reads (chr, 5' end, strand).
//
// Both outputs of the aligner are read, line by line (they may be mixed):
// - eland_result: name, sequence, match code, then for the unique codes
//   U0/U1/U2 the counts of 0-, 1- and 2-mismatch hits, the genome file
//   (chromosome), the 1-based leftmost position and the strand F/R. Every
//   other code (NM, QC, RM, R0..R2: no, bad or repeated matches) is skipped.
// - eland_multi: name, sequence, the hit counts "N0:N1:N2", then the hits
//   "chr1.fa:1200F0,3400R1,chr2.fa:5600F2" (a chromosome holds for the
//   hits after it). The mismatch rule keeps a read whose best hit (the
//   fewest mismatches with any hit) is its only hit with that many
//   mismatches and has at most -m mismatches; all others are skipped.
// With -r a reverse read's position becomes its rightmost base (position +
// read length - 1), its 5' end. -s then moves each read that many bases
// downstream; -a appends to the output's present content.

#include <vector>

#include "conversion/conversion_tools.h"
#include "conversion/read_positions.h"
#include "formats/fields.h"
#include "formats/line_reader.h"
#include "formats/region_fields.h"

namespace korvan::tools {

namespace {

constexpr std::int64_t kMostMismatches = 2;

struct Hit {
  std::string_view chr;
  std::int64_t pos = 0;
  char strand = '+';
  std::int64_t mismatches = 0;
};

// "1200F0" with the chromosome in force.
Hit ParseHit(std::string_view text, std::string_view chr, formats::LineReader& lines) {
  const auto strandAt = text.find_first_of("FR");
  Hit hit;
  hit.chr = chr;
  if (chr.empty() || strandAt == std::string_view::npos || !formats::ParseInt(text.substr(0, strandAt), hit.pos) ||
      hit.pos < 1 || !formats::ParseInt(text.substr(strandAt + 1), hit.mismatches) || hit.mismatches < 0) {
    lines.Fail("the hit \"" + std::string(text) + "\" is not chr.fa:POSITION{F|R}MISMATCHES");
  }
  hit.strand = text[strandAt] == 'F' ? '+' : '-';
  return hit;
}

// The hit the mismatch rule keeps, if any.
bool MultiHit(const std::vector<std::string_view>& f, std::int64_t allowed, formats::LineReader& lines,
              Hit& kept) {
  std::string_view rest = f[2];
  std::int64_t best = -1, bestCount = 0;
  for (std::int64_t level = 0; !rest.empty(); ++level) {
    const auto colon = rest.find(':');
    std::int64_t count = 0;
    if (!formats::ParseInt(rest.substr(0, colon), count) || count < 0) {
      lines.Fail("the hit counts must be N0:N1:N2");
    }
    if (best < 0 && count > 0) {
      best = level;
      bestCount = count;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (best < 0 || best > allowed || bestCount != 1 || f.size() < 4) return false;
  std::string_view chr;
  std::string_view hits = f[3];
  bool found = false;
  while (!hits.empty()) {
    const auto comma = std::min(hits.find(','), hits.size());
    std::string_view item = hits.substr(0, comma);
    hits.remove_prefix(std::min(comma + 1, hits.size()));
    if (const auto colon = item.rfind(':'); colon != std::string_view::npos) {
      chr = ChromosomeOfFile(item.substr(0, colon));
      item.remove_prefix(colon + 1);
    }
    const Hit hit = ParseHit(item, chr, lines);
    if (hit.mismatches == best && !found) {
      kept = hit;
      found = true;
    }
  }
  return found;
}

bool ResultHit(const std::vector<std::string_view>& f, formats::LineReader& lines, Hit& kept) {
  if (f[2] != "U0" && f[2] != "U1" && f[2] != "U2") return false;
  if (f.size() < 9) lines.Fail("a unique match needs the columns chromosome, position and strand");
  kept.chr = ChromosomeOfFile(f[6]);
  if (kept.chr.empty()) lines.Fail("the chromosome is empty");
  kept.pos = formats::CheckedPosition(lines, f[7]);
  kept.strand = StrandOfLetter(lines, f[8]);
  return true;
}

void Run(const ParsedOptions& options) {
  const std::int64_t allowed = IntegerOption(options, "m", 1);
  if (allowed < 0 || allowed > kMostMismatches) throw UsageError("option -m takes 0, 1 or 2");
  const std::int64_t shift = IntegerOption(options, "s", 0);
  const bool addLength = options.has("r");

  formats::LineReader lines(options.value("i"));
  AlnOutput output(options.value("o"), shift, options.has("a"));
  std::vector<std::string_view> f;
  std::string_view line;
  formats::AlnRow read;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    formats::SplitTabs(line, f);
    if (f.size() < 3) lines.Fail("an ELAND line needs at least the columns name, sequence and match code");
    Hit hit;
    const bool multi = f[2].find(':') != std::string_view::npos;
    if (!(multi ? MultiHit(f, allowed, lines, hit) : ResultHit(f, lines, hit))) {
      output.Skip();
      continue;
    }
    read.chr = hit.chr;
    read.strand = hit.strand;
    const auto length = static_cast<std::int64_t>(f[1].size());
    read.pos = addLength ? FivePrimeEnd(hit.pos, length, hit.strand) : hit.pos;
    output.Add(read);
  }
  output.Finish("no unique match within the mismatches allowed");
}

}  // namespace

Tool ReadsFromElandTool() {
  return {"readconv_eland", "ELAND eland_result / eland_multi -> ALN reads",
          {{{"m", "N", "mismatches allowed in eland_multi hits, 0, 1 or 2 (default 1)"},
            InputOption("ELAND file"),
            OutputOption("ALN file"),
            {"s", "BASES", "move each read this many bases downstream (default 0)"},
            {"a", "", "append to the output file"},
            {"r", "", "a reverse read's position becomes its rightmost base (adds the read length - 1)"}}},
          Run};
}

}  // namespace korvan::tools
