/*
 * Reads and writes ALN alignment rows one line at a time, reusing the field vector from line to
 * line. The reader's Fail stops reading a bad line with a FormatError.
 */
#include "formats/aln.h"

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/region_fields.h"

namespace korvan::formats {

bool AlnReader::Next(AlnRow& row) {
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.empty() || line.front() == '#') continue;
    SplitTabs(line, fields_);
    if (fields_.size() < 3) lines_.Fail("an alignment line needs the columns chr, pos and strand");
    row.chr = CheckedChromosome(lines_, fields_[0]);
    row.pos = CheckedPosition(lines_, fields_[1]);
    row.strand = CheckedStrand(lines_, fields_[2], false);
    row.hasCount = fields_.size() > 3;
    // Reset for each row, so a line without a count does not keep the previous row's count.
    row.count = 1;
    if (row.hasCount && !ParseDouble(fields_[3], row.count)) lines_.Fail("the count is not a number");
    return true;
  }
  return false;
}

void WriteAlnRow(FileWriter& out, const AlnRow& row) {
  out.Write(row.chr);
  out.Put('\t');
  out.WriteInt(row.pos);
  out.Put('\t');
  out.Put(row.strand);
  // The count is written only when it was read, so a three-column row writes back as three
  // columns.
  if (row.hasCount) {
    out.Put('\t');
    out.WriteDouble(row.count);
  }
  out.Put('\n');
}

}  // namespace korvan::formats
