// interval_extend: every COD region widened by -l bases on its left and -r
// on its right, and clipped to its chromosome. With -t 0 left and right are
// those of the assembly; with -t 1 they follow the region's strand, so on
// the '-' strand the left (5') side is the higher coordinate. Negative
// lengths shrink a region; a region left with no base, on a chromosome the
// genome lacks or lying past its end is reported by id and left out.
// -s (the species) is taken and not needed; -cn and -a take 0 only.

#include "formats/cod.h"
#include "output_file.h"
#include "regions/region_tools.h"

namespace korvan::tools {

namespace {

constexpr int kByAssembly = 0;
constexpr int kByStrand = 1;

void RequireZero(const ParsedOptions& options, const std::string& name) {
  if (IntegerOption(options, name, 0) != 0) throw UsageError("option -" + name + " takes 0 only");
}

void Run(const ParsedOptions& options) {
  const std::int64_t left = IntegerOption(options, "l", 0);
  const std::int64_t right = IntegerOption(options, "r", 0);
  const std::int64_t definition = IntegerOption(options, "t", kByAssembly);
  if (definition != kByAssembly && definition != kByStrand) throw UsageError("option -t takes 0 or 1");
  RequireZero(options, "cn");
  RequireZero(options, "a");
  const ChromosomeLengths genome(options.value("d"));

  formats::CodReader regions(options.value("i"));
  OutputFile output(options.value("o"));
  formats::CodRow row;
  std::uint64_t written = 0;
  SkippedRegions skipped;
  // The first row read has passed the header line, if the file has one.
  bool more = regions.Next(row);
  output.writer().Write(formats::CodHeader(ValueColumns(regions.header())));
  for (; more; more = regions.Next(row)) {
    const std::int64_t length = genome.Of(row.chr);
    const bool flipped = definition == kByStrand && row.strand == '-';
    const std::int64_t start = std::max<std::int64_t>(row.start - (flipped ? right : left), 1);
    const std::int64_t end = std::min(row.end + (flipped ? left : right), length);
    std::string why;
    if (length < 0) {
      why = NotInGenome(row.chr);
    } else if (row.start > length) {
      why = PastChromosomeEnd(row.chr, length);
    } else if (start > end) {
      why = "no base is left";
    }
    if (!why.empty()) {
      skipped.Add(row.id, why);
      continue;
    }
    row.start = start;
    row.end = end;
    formats::WriteCodRow(output.writer(), row);
    ++written;
  }
  output.Commit();
  Say(std::to_string(written) + " regions extended" + skipped.Summary());
}

}  // namespace

Tool ExtendRegionsTool() {
  return {"interval_extend", "COD regions extended left and right, clipped to the chromosomes",
          {{{"i", "FILE", "the COD regions to extend", true},
            {"l", "N", "bases added on the left", true},
            {"r", "N", "bases added on the right", true},
            {"t", "0|1", "left/right by the assembly (0) or by the region's strand (1)", true},
            {"d", "FOLDER", "the genome folder holding chrlist.txt and chrlen.txt", true},
            {"s", "SPECIES", "the genome's species (not needed)", true},
            {"cn", "0", "reserved, 0"},
            {"a", "0", "reserved, 0"},
            {"o", "FILE", "the COD file to write", true}}},
          Run};
}

}  // namespace korvan::tools
