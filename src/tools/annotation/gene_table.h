#pragma once
// Gene annotation tables as UCSC publishes them, and Korvan's locus table:
//   refGene   [bin] name chrom strand txStart txEnd cdsStart cdsEnd
//             exonCount exonStarts exonEnds [score name2 ...]
//   refFlat   geneName name chrom strand txStart ... exonEnds
//   refLocus  refFlat's columns, one row per gene name, chromosome and
//             strand, spanning the union of its transcripts
// All 0-based, half-open; "#" lines and blank lines are passed over. A
// transcript whose coding start equals its coding end is non-coding.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::tools {

enum class AnnotationType { kRefGene = 0, kRefFlat = 1, kRefLocus = 2 };

struct Transcript {
  std::string symbol;  // the gene's name: refGene's name2 (its name when absent), refFlat's geneName
  std::string name;    // the transcript's accession
  std::string chr;
  char strand = '+';
  std::int64_t txStart = 0, txEnd = 0, cdsStart = 0, cdsEnd = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> exons;  // [start, end), ascending
  std::uint32_t order = 0;  // its place in the file, from 0: ties go to the earlier

  bool coding() const { return cdsStart < cdsEnd; }
  // The first and last base of the transcript (TSS, TES) and of its coding
  // part (CDSS, CDSE) in the gene's direction, as 0-based positions.
  std::int64_t Tss() const { return strand == '+' ? txStart : txEnd - 1; }
  std::int64_t Tes() const { return strand == '+' ? txEnd - 1 : txStart; }
  std::int64_t CodingStart() const { return strand == '+' ? cdsStart : cdsEnd - 1; }
  std::int64_t CodingEnd() const { return strand == '+' ? cdsEnd - 1 : cdsStart; }
};

// "refGene" 0, "refFlat" 1, "refLocus" 2, as the workbench numbers them;
// UsageError for anything else.
AnnotationType AnnotationTypeOption(std::int64_t number);

// Every transcript of the file, in file order. A line that is not a
// transcript of that layout throws FormatError naming the file and line.
// EACH_LINE, when given, sees every line as read, comments included.
std::vector<Transcript> ReadTranscripts(const std::string& path, AnnotationType type,
                                        const std::function<void(std::string_view)>& eachLine = {});

// One transcript from the fields of a line; returns why it is not one
// (empty when it is).
std::string ParseTranscript(const std::vector<std::string_view>& fields, AnnotationType type,
                            Transcript& out);

}  // namespace korvan::tools
