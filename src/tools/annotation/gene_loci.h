#pragma once
// What a database derives from its annotation table: the locus table (one
// row per gene name, chromosome and strand, the union of its transcripts)
// and the browser gene file (BED12, one line per transcript).

#include <vector>

#include "annotation/gene_table.h"

namespace korvan::formats {
class FileWriter;
}

namespace korvan::tools {

// The loci, sorted by chromosome (byte order), start, end and name. A
// locus spans its transcripts; its coding part runs from the lowest coding
// start to the highest coding end of its coding transcripts (none: both at
// the locus's end, as UCSC marks non-coding); its exons are the union of
// theirs; its second column lists the transcripts' accessions.
std::vector<Transcript> LociOf(const std::vector<Transcript>& transcripts);

// refFlat's eleven columns.
void WriteRefFlatLine(formats::FileWriter& out, const Transcript& t);

// chrom, txStart, txEnd, gene name, score 0, strand, thickStart/thickEnd
// (the coding part; both txStart when non-coding), itemRgb 0, block count,
// sizes and starts (relative to txStart, comma-separated).
void WriteBed12Line(formats::FileWriter& out, const Transcript& t);

// The order both files are written in.
void SortByPlace(std::vector<const Transcript*>& transcripts);

}  // namespace korvan::tools
