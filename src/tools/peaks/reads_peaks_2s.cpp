// reads_peaks_2s: the peaks of a sample against its control. The window
// score threshold is the loosest whose FDR in the exploration's table
// (-f) is at most -c; windows reaching it are merged and shaped into peaks
// (peak_regions.h, two_sample_test.h). Each peak's FDR comes from the
// peaks the swapped samples give at its score (one-sided test) or from the
// table (two-sided), and peaks above -c are dropped. Writes TITLE.cod and
// the signals TITLE.pos.bar, TITLE_F.pos.bar, TITLE_R.pos.bar,
// TITLE.neg.bar, TITLE_F.neg.bar, TITLE_R.neg.bar and TITLE.log2fc.bar.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "output_file.h"
#include "peaks/fdr_table.h"
#include "peaks/peak_options.h"
#include "peaks/peak_outputs.h"
#include "peaks/peak_tools.h"
#include "peaks/two_sample_test.h"
#include "peaks/window_options.h"

namespace korvan::tools {

namespace {

// The largest gap between the FDR table's p0 and this run's p0 that passes without a note; for
// example, 0.50 against 0.52 differs by 0.02 and prints one.
constexpr double kP0Tolerance = 0.01;

// The counted-read BARs of both samples. The two 5' end BARs are opened from the raw -i and -n
// paths, and only in shifted runs.
struct Inputs {
  ReadBar sample, control;
  std::optional<ReadBar> sampleEnds, controlEnds;  // 5' ends for refinement when shifted reads are counted
};

// The seven window signals, in the order the outputs are named.
struct Signals {
  // Each suffix's index is the slot number that Add writes that signal to.
  static constexpr const char* kSuffixes[] = {".pos.bar",   "_F.pos.bar", "_R.pos.bar",   ".neg.bar",
                                              "_F.neg.bar", "_R.neg.bar", ".log2fc.bar"};
  std::vector<std::unique_ptr<SignalFile>> files;

  Signals(const PeakRun& run, std::size_t chromosomes) {
    for (const char* suffix : kSuffixes) {
      files.push_back(std::make_unique<SignalFile>(PeakOutputPath(run.folder, run.title, suffix), chromosomes));
    }
  }

  // Windows empty in both samples are skipped, and each kept window adds exactly one value to
  // every slot, so all seven vectors match positions. The log2 fold uses +1 pseudocounts: x 9,
  // background 4 and p0 0.5 give 10 * 0.5 / (5 * 0.5) = 2, which is 1 in log2.
  void Add(const ChromosomePair& pair, const formats::BarSequence& like, const TwoSampleTest& test) {
    const WindowGrid& grid = pair.grid();
    std::vector<std::vector<float>> values(files.size());
    std::vector<std::int32_t> positions;
    for (std::int64_t k = 0; k < grid.windows(); ++k) {
      const auto w = static_cast<std::size_t>(k);
      const double x = pair.sampleWindows().both(w), y = pair.controlWindows().both(w);
      if (x + y <= 0) continue;
      positions.push_back(static_cast<std::int32_t>(grid.middle(k)));
      // Taken unswapped, this is the control's background with the same widening that the sample's
      // calling pass tests against.
      const double background = pair.WindowBackground(k, test.widen, false).perWindow();
      for (const auto& [slot, value] :
           {std::pair{0, x}, {1, pair.sampleWindows().forward[w]}, {2, pair.sampleWindows().reverse[w]}, {3, y},
            {4, pair.controlWindows().forward[w]}, {5, pair.controlWindows().reverse[w]},
            {6, std::log2(FoldEnrichment(x, background, test.p0))}}) {
        values[static_cast<std::size_t>(slot)].push_back(static_cast<float>(value));
      }
    }
    for (std::size_t i = 0; i < files.size(); ++i) files[i]->Add(like, positions, std::move(values[i]));
  }
};

// The sample's chromosomes come first, in their own order, followed by those found only in the
// control, with no duplicates. Peaks record their chromosome as an index into this list.
std::vector<std::string> AllChromosomes(const ReadBar& sample, const ReadBar& control) {
  std::vector<std::string> chromosomes = sample.chromosomes();
  for (const auto& name : control.chromosomes()) {
    if (!sample.has(name)) chromosomes.push_back(name);
  }
  return chromosomes;
}

// Each peak's FDR: the peaks the swapped samples reach its score with,
// over the peaks reaching it, made monotone from the least significant up.
void SetEmpiricalFdr(std::vector<Peak>& peaks, std::vector<double> swappedScores) {
  // This assumes the peaks are in descending score order, because reached counts only forward.
  // With peak scores 8, 6, 6, 3 and swapped scores 7, 5, the FDRs are 0/1, 1/3, 1/3 and 2/4,
  // capped at 1.
  std::sort(swappedScores.begin(), swappedScores.end(), std::greater<>());
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const double score = peaks[i].score;
    std::size_t reached = i + 1;
    while (reached < peaks.size() && peaks[reached].score >= score) ++reached;
    const auto falseOnes = static_cast<std::size_t>(
        std::upper_bound(swappedScores.begin(), swappedScores.end(), score, std::greater<>()) - swappedScores.begin());
    peaks[i].fdr = std::min(1.0, static_cast<double>(falseOnes) / static_cast<double>(reached));
  }
  // The backward pass gives each peak the smallest FDR of itself and every peak after it.
  for (std::size_t i = peaks.size(); i-- > 1;) peaks[i - 1].fdr = std::min(peaks[i - 1].fdr, peaks[i].fdr);
}

// A -p strictly between 0 and 1 is used as given. With 0, p0 is the sample's share of the total
// reads, for example 3M and 1M give 0.75, falling back to 0.5 when both are empty.
double ChooseP0(const ParsedOptions& options, Inputs& inputs) {
  const double p = RealOption(options, "p", 0.5);
  if (p < 0 || p >= 1) throw UsageError("option -p takes p0 between 0 and 1, or 0 for the library sizes");
  if (p > 0) return p;
  const double sample = inputs.sample.TotalReads(), control = inputs.control.TotalReads();
  return sample + control > 0 ? sample / (sample + control) : 0.5;
}

void Run(const ParsedOptions& options) {
  const PeakRun run = ReadPeakRun(options);
  const double fdrCutoff = RealOption(options, "c", 0.1);
  TwoSampleTest test;
  const std::int64_t oneSided = IntegerOption(options, "t", 1);
  if (oneSided != 0 && oneSided != 1) throw UsageError("option -t takes 0 (two-sided) or 1 (one-sided)");
  test.twoSided = oneSided == 0;
  test.minReads = static_cast<double>(IntegerOption(options, "m", 10));
  // The workbench leaves -e out when the multiplier equals W, so W it is then.
  test.widen = PositiveOption(options, "e", run.width);
  const std::string tablePath = options.value("f");
  const FdrTable table = ReadFdrTable(tablePath);
  Inputs inputs{ReadBar(CountedReadsPath(run.input, run.shifted)),
                ReadBar(CountedReadsPath(options.value("n"), run.shifted)), {}, {}};
  if (run.shifted) {
    inputs.sampleEnds.emplace(run.input);
    inputs.controlEnds.emplace(options.value("n"));
  }
  test.p0 = ChooseP0(options, inputs);
  // A different window width only prints a note; a header width of 0 skips the check.
  if (table.header.window != 0 && table.header.window != run.width) {
    Say("note: " + tablePath + " was made with windows of " + std::to_string(table.header.window) +
        " bases, this run uses " + std::to_string(run.width));
  }
  // A header p0 of 0 skips the comparison.
  if (table.header.p0 > 0 && std::fabs(table.header.p0 - test.p0) > kP0Tolerance) {
    char text[160];
    std::snprintf(text, sizeof text, "note: the FDR table's p0 is %.4f (the library sizes), this run uses %.4f",
                  table.header.p0, test.p0);
    Say(text);
  }
  const auto threshold = LoosestThreshold(table, fdrCutoff, test.twoSided);
  // Without a threshold nothing is called, but every output is still written.
  test.threshold = threshold.value_or(INFINITY);

  const std::vector<std::string> chromosomes = AllChromosomes(inputs.sample, inputs.control);
  const auto path = [&](const std::string& suffix) { return PeakOutputPath(run.folder, run.title, suffix); };
  OutputFile peakTable(path(".cod"));
  Signals signals(run, chromosomes.size());
  std::vector<Peak> peaks;
  std::vector<double> swappedScores;
  for (std::size_t c = 0; c < chromosomes.size(); ++c) {
    StrandReads sample = inputs.sample.Load(chromosomes[c]), control = inputs.control.Load(chromosomes[c]);
    CheckPositions(inputs.sample.path(), sample);
    CheckPositions(inputs.control.path(), control);
    // The grid reaches the later of the two last positions, so every read of either sample falls
    // in a window.
    const std::int64_t end = std::max(sample.lastPosition(), control.lastPosition());
    // Carries the chromosome name and the sample's group and version, with empty data, as the
    // template for every signal file.
    const formats::BarSequence like{chromosomes[c], sample.forward.group, sample.forward.version, {}, {}, {}};
    // The 5' ends are loaded before sample and control are moved into the pair; after that, only
    // the pair's copies hold their reads.
    const StrandReads sampleEnds = inputs.sampleEnds ? inputs.sampleEnds->Load(chromosomes[c]) : StrandReads{};
    const StrandReads controlEnds = inputs.controlEnds ? inputs.controlEnds->Load(chromosomes[c]) : StrandReads{};
    const ChromosomePair pair(std::move(sample), std::move(control), WindowGrid(run.width, run.step, end));
    signals.Add(pair, like, test);
    // Signals are written for every chromosome, even when no threshold exists.
    if (!threshold) continue;

    // Peaks of the sample, then (two-sided) of the control, then of the
    // swapped samples, which only count toward the FDR.
    struct Pass {
      bool swapped, enrichedInControl;
    };
    // One-sided runs do the sample pass and then the swapped pass. Two-sided runs do the sample
    // pass and then the control-enriched pass, never the swapped one.
    std::vector<Pass> passes = {{false, false}};
    if (test.twoSided) passes.push_back({false, true});
    if (!test.twoSided) passes.push_back({true, false});
    for (const Pass& pass : passes) {
      const bool controlSide = pass.swapped || pass.enrichedInControl;
      // Shifted runs shape peaks on the 5' ends of whichever side the pass draws from, and
      // unshifted runs on that side's counted reads. Counted reads come from the control only in
      // the swapped pass.
      const StrandReads& ends = controlSide ? (inputs.controlEnds ? controlEnds : pair.control())
                                            : (inputs.sampleEnds ? sampleEnds : pair.sample());
      const StrandReads& counted = pass.swapped ? pair.control() : pair.sample();
      std::vector<Peak> found = ShapePeaks(
          MergeWindows(CallWindows(pair, test, pass.swapped, pass.enrichedInControl), run.shape.gap, c),
          run.shape, ends, counted, end);
      for (Peak& peak : found) {
        // Swapped peaks are scored against the sample, and only their scores are kept, as the null
        // for the FDR.
        JudgePeak(peak, pair, test, pass.swapped);
        if (pass.swapped) {
          swappedScores.push_back(peak.score);
        } else {
          peaks.push_back(peak);
        }
      }
    }
  }
  // The sort runs across all chromosomes before any FDR is set, which SetEmpiricalFdr relies on.
  SortPeaks(peaks, true);
  if (test.twoSided) {
    for (Peak& peak : peaks) peak.fdr = FdrAtScore(table, peak.score, true);
  } else {
    SetEmpiricalFdr(peaks, std::move(swappedScores));
  }
  // Peaks whose FDR equals the cut-off are kept.
  std::erase_if(peaks, [&](const Peak& peak) { return peak.fdr > fdrCutoff; });
  WritePeakTable(peakTable.writer(), peaks, chromosomes, true);
  std::vector<OutputFile*> outputs = {&peakTable};
  for (auto& file : signals.files) outputs.push_back(&file->output());
  // All outputs are committed before the early return, so a run with no threshold still leaves
  // every file in place.
  CommitAll(outputs);
  if (!threshold) {
    Say("no threshold in " + tablePath + " keeps the FDR at or below " + std::to_string(fdrCutoff) +
        "; no peaks called");
    return;
  }
  char text[200];
  std::snprintf(text, sizeof text, "%zu peaks at FDR <= %g (window score -log10 p >= %g, p0 %.4f, %s test)",
                peaks.size(), fdrCutoff, *threshold, test.p0, test.twoSided ? "two-sided" : "one-sided");
  Say(text);
}

}  // namespace

Tool ReadsPeaks2sTool() {
  std::vector<OptionSpec> syntax = {
      {"i", "FILE", "the sample's read BAR file (from reads_to_signal)", true},
      {"n", "FILE", "the control's read BAR file", true},
      {"f", "FILE", "the FDR table of reads_window_stats_2s (OUT.fdr)", true},
      {"c", "FDR", "the FDR to keep to (0.1)"},
      {"t", "0|1", "1: one-sided test, sample above control; 0: two-sided (1)"},
      {"m", "N", "test only windows with at least N reads in both samples together (10)"},
      {"p", "P0", "the sample's share of the reads under the null; 0: from the library sizes (0.5)"},
      {"e", "N", "count the control in windows N times as wide (W when left out)"}};
  for (auto& option : PeakRunOptions()) syntax.push_back(option);
  return {"reads_peaks_2s", "sample and control read BARs -> peaks TITLE.cod and window signals", {syntax}, Run};
}

}  // namespace korvan::tools
