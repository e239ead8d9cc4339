// seqdb_fetch_cons: the sequence of every COD region as FASTA (60 bases a
// line, records named by id) in FOLDER/NAME, and beside it the regions'
// conservation scores in FOLDER/NAME.FORMAT, base by base in the order of
// the sequence (so reversed for a reverse-complemented region):
//   cs   ">ID", then the scores on one line separated by blanks
//   txt  a table: id, chr, position, base, score
//   bed  one BED line per scored base: chr, position - 1, position, id,
//        score, strand
// Bases without a score are written NA (cs, txt) or left out (bed).
// Strands and skipped regions as seqdb_fetch.

#include <algorithm>

#include "formats/fasta.h"
#include "formats/files.h"
#include "output_file.h"
#include "sequence/conservation_scores.h"
#include "sequence/region_sequence.h"
#include "sequence/sequence_tools.h"

namespace korvan::tools {

namespace {

constexpr std::size_t kLineWidth = 60;
constexpr const char* kFormats[] = {"cs", "txt", "bed"};
constexpr const char* kNoScoreText = "NA";

enum class ScoreFormat { kCs, kTxt, kBed };

ScoreFormat FormatOption(const ParsedOptions& options) {
  for (int f = 0; f < 3; ++f) {
    if (options.value("f") == kFormats[f]) return static_cast<ScoreFormat>(f);
  }
  throw UsageError("option -f takes cs, txt or bed");
}

void WriteScore(formats::FileWriter& out, unsigned char score) {
  if (score == kNoScore) {
    out.Write(kNoScoreText);
  } else {
    out.WriteInt(score);
  }
}

void WriteScores(formats::FileWriter& out, ScoreFormat format, const formats::CodRow& row, char strand,
                 const std::string& bases, const std::string& scores) {
  if (format == ScoreFormat::kCs) {
    out.Put('>');
    out.Write(row.id);
    out.Put('\n');
    for (std::size_t i = 0; i < scores.size(); ++i) {
      if (i > 0) out.Put(' ');
      WriteScore(out, static_cast<unsigned char>(scores[i]));
    }
    out.Put('\n');
    return;
  }
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const auto step = static_cast<std::int64_t>(i);
    const std::int64_t position = strand == '-' ? row.end - step : row.start + step;
    const auto score = static_cast<unsigned char>(scores[i]);
    if (format == ScoreFormat::kBed) {
      if (score == kNoScore) continue;
      out.Write(row.chr);
      out.Put('\t');
      out.WriteInt(position - 1);
      out.Put('\t');
      out.WriteInt(position);
      out.Put('\t');
      out.Write(row.id);
      out.Put('\t');
      out.WriteInt(score);
      out.Put('\t');
      out.Put(strand);
    } else {
      out.Write(row.id);
      out.Put('\t');
      out.Write(row.chr);
      out.Put('\t');
      out.WriteInt(position);
      out.Put('\t');
      out.Put(bases[i]);
      out.Put('\t');
      WriteScore(out, score);
    }
    out.Put('\n');
  }
}

void Run(const ParsedOptions& options) {
  const bool byStrand = ReadsByStrand(options);
  const ScoreFormat format = FormatOption(options);
  RegionSequences genome(options.value("d"));
  ConservationScores conservation(options.value("c"));
  const std::string fastaPath = formats::InFolder(options.value("o"), options.value("a"));
  OutputFile fasta(fastaPath);
  OutputFile scores(fastaPath + "." + kFormats[static_cast<int>(format)]);
  if (format == ScoreFormat::kTxt) scores.writer().Write("#id\tchr\tpos\tbase\tscore\n");
  std::string values;
  SkippedRegions skipped;
  const std::uint64_t written =
      FetchEach(options.value("i"), genome, byStrand, skipped, [&](const formats::CodRow& row, const std::string& bases) {
        const char strand = byStrand && row.strand == '-' ? '-' : '+';
        conservation.Read(row.chr, row.start - 1, row.end - row.start + 1, values);
        if (strand == '-') std::reverse(values.begin(), values.end());
        formats::WriteFasta(fasta.writer(), row.id, bases, kLineWidth);
        WriteScores(scores.writer(), format, row, strand, bases, values);
      });
  CommitAll({&fasta, &scores});
  Say(std::to_string(written) + " sequences written with their scores" + skipped.Summary());
}

}  // namespace

Tool SequenceFetchScoresTool() {
  return {"seqdb_fetch_cons", "the genome sequence of COD regions with their conservation scores",
          {{SequenceFolderOption(),
            {"c", "FOLDER", "the conservation folder (NAME.cs per chromosome)", true},
            SpeciesOption(),
            RegionsOption(),
            {"o", "FOLDER", "the folder of the outputs", true},
            {"a", "NAME", "the FASTA file's name; the scores go to NAME.FORMAT", true},
            StrandRuleOption(),
            {"f", "FORMAT", "the scores as cs, txt or bed", true}}},
          Run};
}

}  // namespace korvan::tools
