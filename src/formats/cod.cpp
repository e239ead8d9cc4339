/*
 * Reads and writes COD region rows. CodReader::Next pulls lines from its LineReader and splits
 * them into fields_, which is reused for every row. It checks chromosome, bounds and strand with
 * the shared field checkers, so a bad row throws with its line number. CodHeader and WriteCodRow
 * write the same column order back.
 */
#include "formats/cod.h"

#include <algorithm>

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/region_fields.h"

namespace korvan::formats {

namespace {

// id, chr, start and end; the strand, when present, is the fifth column at index 4.
constexpr std::size_t kRegionColumns = 4;
constexpr std::size_t kStrandColumn = 4;

}  // namespace

bool CodReader::Next(CodRow& row) {
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.empty()) continue;
    if (line.front() == '#') {
      // Only a "#" line on the very first line is taken as the header; later ones are skipped.
      if (lines_.lineNumber() == 1) {
        SplitTabs(line.substr(1), fields_);
        // The header is copied, because fields_ views die with the line.
        header_.assign(fields_.begin(), fields_.end());
      }
      continue;
    }
    SplitTabs(line, fields_);
    if (fields_.size() < kRegionColumns) {
      lines_.Fail("a COD row needs the columns id, chr, start, end and strand");
    }
    row.id = fields_[0];
    row.chr = CheckedChromosome(lines_, fields_[1]);
    CheckedBounds(lines_, fields_[2], fields_[3], 1, row.start, row.end);
    row.strand = fields_.size() > kStrandColumn ? CheckedStrand(lines_, fields_[kStrandColumn], true) : '.';
    // The min covers a four-column row: begin()+4 is then end(), so values is empty. With seven
    // fields, values holds fields 5 and 6.
    row.values.assign(fields_.begin() + std::min(fields_.size(), kStrandColumn + 1), fields_.end());
    return true;
  }
  return false;
}

std::string CodHeader(const std::vector<std::string>& valueColumns) {
  std::string header = "#id\tchr\tstart\tend\tstrand";
  for (const auto& column : valueColumns) header += "\t" + column;
  return header + "\n";
}

void WriteCodRow(FileWriter& out, const CodRow& row) {
  out.Write(row.id);
  out.Put('\t');
  out.Write(row.chr);
  out.Put('\t');
  out.WriteInt(row.start);
  out.Put('\t');
  out.WriteInt(row.end);
  out.Put('\t');
  out.Put(row.strand);
  for (const auto value : row.values) {
    out.Put('\t');
    out.Write(value);
  }
  out.Put('\n');
}

}  // namespace korvan::formats
