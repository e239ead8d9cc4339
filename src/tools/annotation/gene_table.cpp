/*
 * Reads UCSC-style annotation tables into Transcript values. ReadTranscripts splits each
 * non-comment line into tab fields and hands them to ParseTranscript. ParseTranscript finds where
 * the transcript columns begin for the layout, parses and checks positions and exons, and picks
 * the gene name. Any reason it returns is passed to the line reader's Fail. ParseList serves the
 * two exon columns.
 */
#include "annotation/gene_table.h"

#include "formats/fields.h"
#include "formats/line_reader.h"
#include "options.h"

namespace korvan::tools {

namespace {

// The columns from the transcript's name to its exon ends.
constexpr std::size_t kTranscriptColumns = 10;

bool IsStrand(std::string_view text) { return text == "+" || text == "-"; }

// "10,20,30," (the trailing comma optional) into numbers.
bool ParseList(std::string_view text, std::vector<std::int64_t>& out) {
  // Each pass takes the text up to the next comma. A trailing comma leaves empty text and ends the
  // loop, so "10,20," and "10,20" both give two numbers; empty text gives an empty list and true.
  out.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::int64_t value = 0;
    if (!formats::ParseInt(text.substr(0, comma), value)) return false;
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

AnnotationType AnnotationTypeOption(std::int64_t number) {
  // The range is checked before the cast, since any integer would cast to the enum.
  if (number < 0 || number > 2) throw UsageError("option -dt takes 0 (refGene), 1 (refFlat) or 2 (refLocus)");
  return static_cast<AnnotationType>(number);
}

std::string ParseTranscript(const std::vector<std::string_view>& fields, AnnotationType type,
                            Transcript& out) {
  // Where the transcript's name stands: after refFlat's gene name, after
  // refGene's bin when the table has one.
  std::size_t at = 0;
  if (type != AnnotationType::kRefGene) {
    at = 1;
  } else if (fields.size() > 3 && !IsStrand(fields[2]) && IsStrand(fields[3])) {
    at = 1;
  }
  if (fields.size() < at + kTranscriptColumns) {
    return "too few columns for a " + std::string(type == AnnotationType::kRefGene ? "refGene" : "refFlat") +
           " line (" + std::to_string(fields.size()) + ", at least " + std::to_string(at + kTranscriptColumns) +
           " needed)";
  }
  out.name = fields[at];
  out.chr = fields[at + 1];
  if (out.chr.empty()) return "the chromosome is empty";
  if (!IsStrand(fields[at + 2])) return "the strand is neither + nor -";
  out.strand = fields[at + 2][0];
  std::int64_t exonCount = 0;
  if (!formats::ParseInt(fields[at + 3], out.txStart) || !formats::ParseInt(fields[at + 4], out.txEnd) ||
      !formats::ParseInt(fields[at + 5], out.cdsStart) || !formats::ParseInt(fields[at + 6], out.cdsEnd) ||
      !formats::ParseInt(fields[at + 7], exonCount)) {
    return "a position or the exon count is not a whole number";
  }
  if (out.txStart < 0 || out.txStart >= out.txEnd) return "the transcript's start is not before its end";
  // Equal coding start and end mark a non-coding transcript. The span check below applies only to
  // coding ones, so such a pair may sit anywhere, for example at txEnd.
  if (out.cdsStart > out.cdsEnd) return "the coding start lies after the coding end";
  if (out.coding() && (out.cdsStart < out.txStart || out.cdsEnd > out.txEnd)) {
    return "the coding part lies outside the transcript";
  }
  std::vector<std::int64_t> starts, ends;
  if (!ParseList(fields[at + 8], starts) || !ParseList(fields[at + 9], ends)) {
    return "the exon starts or ends are not a list of whole numbers";
  }
  // An empty exon column parses to no numbers and fails here, since the count must be at least 1.
  if (exonCount < 1 || starts.size() != static_cast<std::size_t>(exonCount) || ends.size() != starts.size()) {
    return "the exon count does not match the exon lists";
  }
  out.exons.clear();
  for (std::size_t e = 0; e < starts.size(); ++e) {
    // Exons must be non-empty, inside the transcript and ascending. Touching is allowed, so
    // [100,200) then [200,300) passes, while a following start of 150 is refused.
    if (starts[e] >= ends[e] || starts[e] < out.txStart || ends[e] > out.txEnd ||
        (e > 0 && starts[e] < ends[e - 1])) {
      return "exon " + std::to_string(e + 1) + " is empty, overlaps the one before or lies outside the transcript";
    }
    out.exons.emplace_back(starts[e], ends[e]);
  }
  if (type == AnnotationType::kRefGene) {
    // With the transcript's name at AT, exonEnds sits at AT+9, score at AT+10 and name2 at AT+11.
    // A missing or empty name2 falls back to the name.
    constexpr std::size_t kName2 = 11;  // after exonEnds and score
    out.symbol = fields.size() > at + kName2 && !fields[at + kName2].empty() ? fields[at + kName2] : fields[at];
  } else {
    out.symbol = fields[0];
  }
  if (out.symbol.empty()) return "the gene name is empty";
  return {};
}

std::vector<Transcript> ReadTranscripts(const std::string& path, AnnotationType type,
                                        const std::function<void(std::string_view)>& eachLine) {
  formats::LineReader lines(path);
  std::vector<Transcript> transcripts;
  std::vector<std::string_view> fields;
  std::string_view line;
  Transcript transcript;
  while (lines.Next(line)) {
    if (eachLine) eachLine(line);
    // EACH_LINE has already seen the line, so comments and blank lines reach it even though they
    // are skipped here.
    if (line.empty() || line.front() == '#') continue;
    formats::SplitTabs(line, fields);
    if (const std::string why = ParseTranscript(fields, type, transcript); !why.empty()) lines.Fail(why);
    // ORDER counts transcripts kept, not lines, so comments leave no gaps. TRANSCRIPT is reused
    // across lines; ParseTranscript clears its exons before filling them.
    transcript.order = static_cast<std::uint32_t>(transcripts.size());
    transcripts.push_back(transcript);
  }
  return transcripts;
}

}  // namespace korvan::tools
