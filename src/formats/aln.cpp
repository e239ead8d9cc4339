#include "formats/aln.h"

#include "formats/fields.h"
#include "formats/files.h"

namespace korvan::formats {

bool AlnReader::Next(AlnRow& row) {
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.empty() || line.front() == '#') continue;
    SplitTabs(line, fields_);
    if (fields_.size() < 3) lines_.Fail("an alignment line needs the columns chr, pos and strand");
    row.chr = fields_[0];
    if (row.chr.empty()) lines_.Fail("the chromosome is empty");
    if (!ParseInt(fields_[1], row.pos) || row.pos < 1) {
      lines_.Fail("the position must be a whole number of 1 or more");
    }
    if (fields_[2] != "+" && fields_[2] != "-") lines_.Fail("the strand must be + or -");
    row.strand = fields_[2][0];
    row.hasCount = fields_.size() > 3;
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
  if (row.hasCount) {
    out.Put('\t');
    out.WriteDouble(row.count);
  }
  out.Put('\n');
}

}  // namespace korvan::formats
