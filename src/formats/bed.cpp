/*
 * Reads BED regions line by line through a LineReader, checking the first three columns and the
 * strand. Regions are written back as six tab-separated BED columns.
 */
#include "formats/bed.h"

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/region_fields.h"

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
    // The row's field vector is reused from call to call, so it keeps its storage across lines.
    auto& f = row.fields;
    SplitTabsOrBlanks(line, f);
    // Fewer than three fields fail before any column is checked; extra fields stay in fields
    // untouched.
    if (f.size() < 3) lines_.Fail("a BED line needs the columns chrom, start and end");
    row.chr = CheckedChromosome(lines_, f[0]);
    CheckedBounds(lines_, f[1], f[2], 0, row.start, row.end);
    row.name = f.size() > 3 ? f[3] : std::string_view();
    row.score = f.size() > 4 ? f[4] : std::string_view();
    row.strand = f.size() > 5 ? CheckedStrand(lines_, f[5], true) : '.';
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
  // An empty name is written as "." and an empty score as "0", so every written line keeps six
  // columns.
  out.Write(row.name.empty() ? std::string_view(".") : row.name);
  out.Put('\t');
  out.Write(row.score.empty() ? std::string_view("0") : row.score);
  out.Put('\t');
  out.Put(row.strand);
  out.Put('\n');
}

}  // namespace korvan::formats
