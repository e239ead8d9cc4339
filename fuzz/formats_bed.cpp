// The BED reader: the regions it accepts, written back as BED6 and read
// again, keep chromosome, start, end, name, score and strand.

#include <string>
#include <vector>

#include "formats/bed.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

namespace {

// Holds owned copies of the six fields that BED6 keeps, so regions can be compared after the
// reader moves on.
struct Region {
  std::string chr;
  std::int64_t start, end;
  std::string name, score;
  char strand;
  bool operator==(const Region&) const = default;
};

std::vector<Region> ReadRegions(korvan::formats::BedReader& reader) {
  std::vector<Region> regions;
  korvan::formats::BedRow row;
  while (reader.Next(row)) {
    // Start may equal end, so an empty region is accepted, and start is never negative.
    FUZZ_CHECK(row.start >= 0 && row.start <= row.end);
    // What BED6 writes for a missing name or score.
    regions.push_back({std::string(row.chr), row.start, row.end,
                       row.name.empty() ? "." : std::string(row.name),
                       row.score.empty() ? "0" : std::string(row.score), row.strand});
  }
  return regions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Region> regions;
  try {
    korvan::formats::BedReader reader("input.bed", korvan_fuzz::AsText(data, size));
    regions = ReadRegions(reader);
  } catch (const korvan::formats::FormatError& error) {
    // A refused input must name the line it failed on, counting from 1.
    FUZZ_CHECK(error.line() >= 1);
    return 0;
  }
  const std::string path = korvan_fuzz::ScratchFolder() + "written.bed";
  {
    korvan::formats::FileWriter out(path);
    for (const auto& region : regions) {
      korvan::formats::BedRow row;
      row.chr = region.chr;
      row.start = region.start;
      row.end = region.end;
      row.name = region.name;
      row.score = region.score;
      row.strand = region.strand;
      // Every region is written with all six columns, whatever number of columns its input line
      // had.
      korvan::formats::WriteBed6(out, row);
    }
    out.Close();
  }
  korvan::formats::BedReader again(path);
  // The regions read back must match in all six fields, strand included.
  FUZZ_CHECK(ReadRegions(again) == regions);
  return 0;
}
