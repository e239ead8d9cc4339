// regconv_tobed: COD regions (1-based, both ends inclusive) as BED6
// (0-based, half-open): chr, start - 1, end, id, score 0, strand.

#include "conversion/conversion_tools.h"
#include "formats/bed.h"
#include "formats/cod.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  formats::CodReader cod(options.value("i"));
  OutputFile output(options.value("o"));
  formats::CodRow row;
  formats::BedRow region;
  std::uint64_t count = 0;
  while (cod.Next(row)) {
    region.chr = row.chr;
    region.start = row.start - 1;
    region.end = row.end;
    region.name = row.id;
    region.strand = row.strand;
    formats::WriteBed6(output.writer(), region);
    ++count;
  }
  output.Commit();
  Say(std::to_string(count) + " regions converted");
}

}  // namespace

Tool RegionsToBedTool() {
  return {"regconv_tobed", "COD regions -> BED regions",
          {{InputOption("COD file"), OutputOption("BED file")}}, Run};
}

}  // namespace korvan::tools
