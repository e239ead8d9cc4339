// regconv_frombed: BED regions (0-based, half-open) as a COD file (1-based,
// both ends inclusive). The id is the BED name when it has one that can be
// an id, else "region_N" (N counting the regions from 1); the strand is the
// BED strand, '+' when it has none. Empty regions (start = end) have no COD
// form; they are counted and left out.

#include "conversion/conversion_tools.h"
#include "formats/bed.h"
#include "formats/cod.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// A COD id is one cell that does not look like a chromosome.
bool UsableId(std::string_view name) {
  return !name.empty() && name != "." && name.substr(0, 3) != "chr";
}

void Run(const ParsedOptions& options) {
  formats::BedReader bed(options.value("i"));
  OutputFile output(options.value("o"));
  output.writer().Write(formats::CodHeader());
  formats::BedRow region;
  formats::CodRow row;
  std::string id;
  std::uint64_t count = 0, empty = 0;
  while (bed.Next(region)) {
    if (region.start == region.end) {
      ++empty;
      continue;
    }
    ++count;
    if (UsableId(region.name)) {
      row.id = region.name;
    } else {
      id = "region_" + std::to_string(count);
      row.id = id;
    }
    row.chr = region.chr;
    row.start = region.start + 1;
    row.end = region.end;
    row.strand = region.strand == '.' ? '+' : region.strand;
    formats::WriteCodRow(output.writer(), row);
  }
  output.Commit();
  Say(std::to_string(count) + " regions converted" +
      (empty > 0 ? ", " + std::to_string(empty) + " empty regions left out" : ""));
}

}  // namespace

Tool RegionsFromBedTool() {
  return {"regconv_frombed", "BED regions -> COD regions",
          {{InputOption("BED file"), OutputOption("COD file")}}, Run};
}

}  // namespace korvan::tools
