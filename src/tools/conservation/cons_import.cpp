// cons_import: a conservation folder from per-base scores between 0 and 1
// (phastCons-style wiggle or bedGraph, plain or gzip; score_tracks.h).
//
// Writes into -o, for each chromosome the files score, NAME.cs: one byte a
// base over the chromosome's whole length, 100 x the score rounded, 255
// where the files give none; and csstat.txt, 101 lines, line k the number
// of bases scored k. A chromosome's lines must stand together (UCSC's
// files hold one chromosome each, or one after another); a chromosome the
// genome (-d) lacks, a base past its end or a score outside 0 to 1 stops
// the import, naming the file and line, and no file is written.

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "conservation/conservation_tools.h"
#include "conservation/score_tracks.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "output_file.h"
#include "regions/region_tools.h"
#include "sequence/conservation_scores.h"

namespace korvan::tools {

namespace {

constexpr const char* kStatisticsFile = "csstat.txt";
constexpr int kTopScore = 100;

class ScoreFolder {
 public:
  ScoreFolder(const ChromosomeLengths& genome, std::string folder) : genome_(genome), folder_(std::move(folder)) {}

  // The scores of [start, end) on CHR.
  void Set(const formats::LineReader& lines, std::string_view chr, std::int64_t start, std::int64_t end, double value) {
    if (chr != current_) Switch(lines, chr);
    if (end > static_cast<std::int64_t>(scores_.size())) {
      lines.Fail(PastChromosomeEnd(chr, static_cast<std::int64_t>(scores_.size())));
    }
    if (!(value >= 0 && value <= 1)) lines.Fail("the score is not between 0 and 1");
    const auto score = static_cast<char>(std::lround(value * kTopScore));
    std::fill(scores_.begin() + start, scores_.begin() + end, score);
  }

  // Writes the last chromosome and the statistics; commits every file.
  std::size_t Finish() {
    Flush();
    auto statistics = std::make_unique<OutputFile>(formats::InFolder(folder_, kStatisticsFile));
    for (const std::int64_t count : counts_) {
      statistics->writer().WriteInt(count);
      statistics->writer().Put('\n');
    }
    outputs_.push_back(std::move(statistics));
    std::vector<OutputFile*> all;
    for (const auto& output : outputs_) all.push_back(output.get());
    CommitAll(all);
    return outputs_.size() - 1;
  }

 private:
  void Switch(const formats::LineReader& lines, std::string_view chr) {
    Flush();
    const std::int64_t length = genome_.Of(chr);
    if (length < 0) lines.Fail(NotInGenome(chr));
    if (!done_.emplace(chr).second) {
      lines.Fail(std::string(chr) + " came before: a chromosome's lines must stand together");
    }
    current_ = chr;
    scores_.assign(static_cast<std::size_t>(length), static_cast<char>(kNoScore));
  }

  void Flush() {
    if (current_.empty()) return;
    auto output = std::make_unique<OutputFile>(formats::InFolder(folder_, current_ + ".cs"));
    output->writer().Write(scores_);
    for (const char c : scores_) {
      const auto score = static_cast<unsigned char>(c);
      if (score != kNoScore) ++counts_[score];
    }
    outputs_.push_back(std::move(output));
    current_.clear();
  }

  const ChromosomeLengths& genome_;
  std::string folder_;
  std::string current_;
  std::string scores_;
  std::set<std::string, std::less<>> done_;
  std::array<std::int64_t, kTopScore + 1> counts_{};
  std::vector<std::unique_ptr<OutputFile>> outputs_;
};

void Run(const ParsedOptions& options) {
  const ChromosomeLengths genome(options.value("d"));
  const std::string folder = options.value("o");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw formats::FormatError(folder, 0, "cannot create the folder: " + error.message());
  ScoreFolder scores(genome, folder);
  for (const auto& input : options.values("i")) {
    formats::LineReader lines(input);
    ReadScoreTrack(lines, [&](std::string_view chr, std::int64_t start, std::int64_t end, double value) {
      scores.Set(lines, chr, start, end, value);
    });
  }
  const std::size_t chromosomes = scores.Finish();
  Say(std::to_string(chromosomes) + " chromosomes of conservation scores written");
}

}  // namespace

Tool ConservationImportTool() {
  return {"cons_import", "a conservation folder (NAME.cs, csstat.txt) from wiggle or bedGraph scores",
          {{{"d", "FOLDER", "the genome's sequence folder (chrlist.txt, chrlen.txt)", true},
            {"o", "FOLDER", "the conservation folder to write", true},
            {"i", "FILE", "a wiggle or bedGraph file; given once per file", true, true}}},
          Run};
}

}  // namespace korvan::tools
