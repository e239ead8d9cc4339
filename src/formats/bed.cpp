#include "formats/bed.h"

#include "formats/fields.h"
#include "formats/files.h"

namespace korvan::formats {

namespace {

bool SkippedLine(std::string_view line) {
  return line.empty() || line.front() == '#' || StartsWith(line, "track") ||
         StartsWith(line, "browser");
}

}  // namespace

bool BedReader::Next(BedRow& row) {
  std::string_view line;
  while (lines_.Next(line)) {
    if (SkippedLine(line)) continue;
    auto& f = row.fields;
    SplitTabsOrBlanks(line, f);
    if (f.size() < 3) lines_.Fail("a BED line needs the columns chrom, start and end");
    row.chr = f[0];
    if (row.chr.empty()) lines_.Fail("the chromosome is empty");
    if (!ParseInt(f[1], row.start) || !ParseInt(f[2], row.end)) {
      lines_.Fail("start and end must be whole numbers");
    }
    if (row.start < 0) lines_.Fail("the start is negative");
    if (row.start > row.end) lines_.Fail("the start lies after the end");
    row.name = f.size() > 3 ? f[3] : std::string_view();
    row.score = f.size() > 4 ? f[4] : std::string_view();
    row.strand = '.';
    if (f.size() > 5) {
      if (f[5].size() != 1 || (f[5][0] != '+' && f[5][0] != '-' && f[5][0] != '.')) {
        lines_.Fail("the strand must be +, - or .");
      }
      row.strand = f[5][0];
    }
    return true;
  }
  return false;
}

void WriteBed6(FileWriter& out, const BedRow& row) {
  out.Write(row.chr);
  out.Put('\t');
  out.WriteInt(row.start);
  out.Put('\t');
  out.WriteInt(row.end);
  out.Put('\t');
  out.Write(row.name.empty() ? std::string_view(".") : row.name);
  out.Put('\t');
  out.Write(row.score.empty() ? std::string_view("0") : row.score);
  out.Put('\t');
  out.Put(row.strand);
  out.Put('\n');
}

}  // namespace korvan::formats
