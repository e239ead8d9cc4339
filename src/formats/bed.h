#pragma once
// UCSC BED regions: chrom, start, end (0-based, half-open), then optional
// name, score, strand and further columns. "track", "browser" and "#"
// lines are passed over; fields are split at tabs, or at blanks in a line
// without a tab.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_reader.h"

namespace korvan::formats {

// One region; the texts point into the reader's line and last until the
// next one is read. name, score: empty when the file has no such column.
struct BedRow {
  std::string_view chr;
  std::int64_t start = 0, end = 0;
  std::string_view name, score;
  char strand = '.';  // '.' also when there is no strand column
  std::vector<std::string_view> fields;  // every column as read
};

class BedReader {
 public:
  explicit BedReader(const std::string& path) : lines_(path) {}
  BedReader(std::string name, std::string_view bytes) : lines_(std::move(name), bytes) {}

  // The next region; a line with fewer than three columns, a start or end
  // that is no number, a negative start, a start after the end or a strand
  // other than + - . throws FormatError with its line.
  bool Next(BedRow& row);
  LineReader& lines() { return lines_; }

 private:
  LineReader lines_;
};

class FileWriter;
// chrom, start, end, then name, score and strand (BED6), with the line end.
void WriteBed6(FileWriter& out, const BedRow& row);

}  // namespace korvan::formats
