// array_peaks ARGFILE: enriched regions of a BAR tiling dataset. Per
// library k, the probe statistics of the pattern (probe_statistics.h) are
// combined along each chromosome (array_peaks_scoring.h); writes
// P_k.fc.bar, P_k.ma.bar or P_k.hmm.bar, and the regions of every library
// in P_all.cod, P = [Working Directory]/[Project Title].

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "arrays/array_peaks_scoring.h"
#include "arrays/array_peaks_tools.h"
#include "formats/bar.h"
#include "formats/sequence_folder.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// Indexed by static_cast<int>(arguments.fdr) in Run, so the order must follow FdrMethod's
// enumerators.
constexpr const char* kFdrMethodNames[] = {"left tail", "permutation", "UMS", "none"};

struct FoundRegion {
  int library = 0;
  std::size_t sequence = 0;  // index into the chromosome names
  std::int32_t start = 0, end = 0;
  double score = 0, maxT = 0, meanFc = 0;
  std::size_t probes = 0;
  int passing = 0;
  // Stays NaN, and is printed as "NA", when no FDR method assigns one.
  double fdr = std::nan("");
};

// One library's outputs and regions.
struct LibraryResult {
  std::vector<FoundRegion> regions;
  std::vector<double> nullScores;  // left tail and permutation
};

std::string Number(double x) {
  if (std::isnan(x)) return "NA";
  char text[32];
  // %.6g keeps six significant digits; e.g. 0.000123456789 prints as 0.000123457.
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// Writes one BAR sequence per table sequence. The header data comes from `like`, and the positions
// and values come from the table slice [first, first+count). VALUES must be indexed like
// table.positions and are narrowed to float.
void WriteSignal(OutputFile& out, const ProbeTable& table, const std::vector<double>& values) {
  formats::WriteBarHeader(out.writer(), static_cast<std::int32_t>(table.sequences.size()), {});
  for (const auto& sequence : table.sequences) {
    formats::BarSequence bar = sequence.like;
    const auto begin = static_cast<std::ptrdiff_t>(sequence.first);
    const auto end = begin + static_cast<std::ptrdiff_t>(sequence.count);
    bar.positions.assign(table.positions.begin() + begin, table.positions.begin() + end);
    bar.values.reserve(sequence.count);
    for (auto i = begin; i < end; ++i) bar.values.push_back(static_cast<float>(values[static_cast<std::size_t>(i)]));
    formats::WriteBarSequence(out.writer(), bar);
  }
}

// The chromosome index of NAME in NAMES, added when new.
std::size_t NameIndex(std::vector<std::string>& names, const std::string& name) {
  // A linear search. CHROMOSOMES is shared by every library, so one chromosome name keeps one
  // index across libraries.
  const auto at = std::find(names.begin(), names.end(), name);
  if (at != names.end()) return static_cast<std::size_t>(at - names.begin());
  names.push_back(name);
  return names.size() - 1;
}

LibraryResult DetectLibrary(const PeaksArguments& arguments, const StatisticsDesign& design, int k,
                            std::vector<std::string>& chromosomes, OutputFile& fcBar, OutputFile& scoreBar) {
  std::vector<std::string> bars;
  for (const auto& sample : arguments.samples) bars.push_back(sample.bars[static_cast<std::size_t>(k)]);
  ProbeTable table = LoadProbeTable(bars);
  // DROPPED starts with the probes PrepareValues removed for missing values.
  std::size_t dropped = PrepareValues(table, arguments);
  ProbeStatistics stats = ComputeProbeStatistics(table.values, design);
  std::vector<bool> keep(stats.t.size());
  // A NaN t marks a probe with no usable statistic. Such probes are removed from the table and
  // from t, fc and df together, so all four stay aligned with table.positions.
  for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = !std::isnan(stats.t[i]);
  if (std::count(keep.begin(), keep.end(), false) > 0) {
    dropped += static_cast<std::size_t>(std::count(keep.begin(), keep.end(), false));
    KeepProbes(table, keep);
    const auto compact = [&](std::vector<double>& v) {
      std::size_t out = 0;
      for (std::size_t i = 0; i < v.size(); ++i) {
        // Uses the same keep-and-shift compaction as KeepProbes, so the statistics stay in the
        // table's new order.
        if (keep[i]) v[out++] = v[i];
      }
      v.resize(out);
    };
    compact(stats.t), compact(stats.fc), compact(stats.df);
  }
  const ProbeScorer scorer(arguments, table, stats);
  const std::vector<double> scores = scorer.Score(stats.t);
  WriteSignal(fcBar, table, stats.fc);
  WriteSignal(scoreBar, table, scores);

  LibraryResult result;
  const auto regions = scorer.Regions(scores);
  // Maps each probe index to its sequence, so a region's chromosome can be found from its first
  // probe.
  std::vector<std::size_t> sequenceOf(table.positions.size());
  for (std::size_t s = 0; s < table.sequences.size(); ++s) {
    const auto& sequence = table.sequences[s];
    std::fill_n(sequenceOf.begin() + static_cast<std::ptrdiff_t>(sequence.first), sequence.count, s);
  }
  for (const auto& region : regions) {
    FoundRegion found;
    found.library = k + 1;
    found.sequence = NameIndex(chromosomes, table.sequences[sequenceOf[region.first]].like.name);
    found.start = table.positions[region.first];
    // region.first and region.last are inclusive probe indices. Start and end are the positions of
    // those two probes.
    found.end = table.positions[region.last];
    found.probes = region.last - region.first + 1;
    found.passing = region.passing;
    // Starting at -infinity lets the max over the region's probes pick its best combined score and
    // its best t.
    found.score = -std::numeric_limits<double>::infinity();
    found.maxT = found.score;
    double fc = 0;
    for (std::size_t i = region.first; i <= region.last; ++i) {
      found.score = std::max(found.score, scores[i]);
      found.maxT = std::max(found.maxT, stats.t[i]);
      fc += stats.fc[i];
    }
    found.meanFc = fc / static_cast<double>(found.probes);
    result.regions.push_back(found);
  }
  const bool movingAverage = arguments.method == CombineMethod::kMovingAverage;
  switch (arguments.fdr) {
    case FdrMethod::kLeftTail:
      result.nullScores = LeftTailNullScores(scorer, stats, scores, movingAverage);
      break;
    case FdrMethod::kPermutation:
      result.nullScores = PermutationNullScores(scorer, table, design, arguments);
      break;
    case FdrMethod::kUms:
      // With UMS and a moving average, q-values are set here per library. With UMS and an HMM, the
      // FDR is left to AssignFdr.
      if (movingAverage) {
        std::vector<double> regionScores;
        for (const auto& r : result.regions) regionScores.push_back(r.score);
        const auto q = MovingAverageUmsFdr(scorer, scores, regionScores, arguments);
        // q is indexed like regionScores, which follows result.regions.
        for (std::size_t i = 0; i < q.size(); ++i) result.regions[i].fdr = q[i];
      }
      break;
    case FdrMethod::kNone:
      break;
  }
  Say("library " + std::to_string(k + 1) + ": " + std::to_string(table.positions.size()) + " probes, " +
      std::to_string(dropped) + " left out for missing values, " + std::to_string(result.regions.size()) +
      " regions");
  return result;
}

// FDRs over the regions of every library together.
void AssignFdr(const PeaksArguments& arguments, std::vector<FoundRegion>& regions, const std::vector<double>& nullScores) {
  std::vector<double> scores;
  for (const auto& r : regions) scores.push_back(r.score);
  std::function<double(double)> fdrAt;
  // Left-tail null scores come from the data itself, so they count with weight 1. Permutation null
  // scores pool every permutation, so their count is divided by the number of permutations; e.g.
  // 10 permutations give weight 0.1.
  if (arguments.fdr == FdrMethod::kLeftTail) fdrAt = NullCountFdr(scores, nullScores, 1.0);
  if (arguments.fdr == FdrMethod::kPermutation) fdrAt = NullCountFdr(scores, nullScores, 1.0 / arguments.permutations);
  if (arguments.fdr == FdrMethod::kUms && arguments.method == CombineMethod::kHmm) {
    // The posterior's own estimate: the mean chance of being null of the regions reported.
    std::vector<double> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    fdrAt = [sorted](double s) {
      const auto from = std::lower_bound(sorted.begin(), sorted.end(), s);
      if (from == sorted.end()) return 0.0;
      double sum = 0;
      for (auto it = from; it != sorted.end(); ++it) sum += 1 - *it;
      return sum / static_cast<double>(sorted.end() - from);
    };
  }
  // Without a function, each region keeps its FDR as it is: NaN, or the per-library UMS q-values.
  if (!fdrAt) return;
  const auto q = RegionQValues(scores, fdrAt);
  for (std::size_t i = 0; i < q.size(); ++i) regions[i].fdr = q[i];
}

void WriteRegions(formats::FileWriter& out, std::vector<FoundRegion>& regions, const std::vector<std::string>& chromosomes,
                  bool movingAverage) {
  // Sorts in place by descending score, then by descending max t. The stable sort keeps tied
  // regions in library order, and the ids region1, region2 and so on follow this order.
  std::stable_sort(regions.begin(), regions.end(), [](const FoundRegion& a, const FoundRegion& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.maxT != b.maxT) return a.maxT > b.maxT;
    return false;
  });
  out.Write(std::string("#id\tchr\tstart\tend\tstrand\tlibrary\t") + (movingAverage ? "max_ma" : "max_posterior") +
            "\tmax_t\tmean_fc\tprobes\tpassing_probes\tfdr\n");
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const auto& r = regions[i];
    // Strand is always written as ".".
    out.Write("region" + std::to_string(i + 1) + "\t" + chromosomes[r.sequence] + "\t" + std::to_string(r.start) + "\t" +
              std::to_string(r.end) + "\t.\t" + std::to_string(r.library) + "\t" + Number(r.score) + "\t" +
              Number(r.maxT) + "\t" + Number(r.meanFc) + "\t" + std::to_string(r.probes) + "\t" +
              std::to_string(r.passing) + "\t" + Number(r.fdr) + "\n");
  }
}

void Run(const ParsedOptions& options) {
  const PeaksArguments arguments = ReadPeaksArguments(options.operands()[0]);
  const bool movingAverage = arguments.method == CombineMethod::kMovingAverage;
  const std::string base = formats::InFolder(arguments.workingDirectory, arguments.projectTitle);
  const std::string suffix = movingAverage ? ".ma.bar" : ".hmm.bar";
  // Every output is created before any library is read. SIGNALS holds two files per library, fc at
  // 2k and the score BAR at 2k+1, which matches the DetectLibrary call below.
  OutputFile table(base + "_all.cod");
  std::vector<std::unique_ptr<OutputFile>> signals;
  // k counts from 1 here because it appears in the file names; the loop below counts from 0.
  for (int k = 1; k <= arguments.libraries; ++k) {
    signals.push_back(std::make_unique<OutputFile>(base + "_" + std::to_string(k) + ".fc.bar"));
    signals.push_back(std::make_unique<OutputFile>(base + "_" + std::to_string(k) + suffix));
  }
  if (arguments.fdr == FdrMethod::kPermutation) {
    Say("permutation FDR: " + std::to_string(arguments.permutations) + " permutations, seed " +
        std::to_string(arguments.seed));
  }
  const StatisticsDesign design = MakeDesign(arguments);
  std::vector<std::string> chromosomes;
  std::vector<FoundRegion> regions;
  std::vector<double> nullScores;
  for (int k = 0; k < arguments.libraries; ++k) {
    LibraryResult library = DetectLibrary(arguments, design, k, chromosomes, *signals[2 * static_cast<std::size_t>(k)],
                                          *signals[2 * static_cast<std::size_t>(k) + 1]);
    // Regions and null scores from every library are pooled before AssignFdr.
    regions.insert(regions.end(), library.regions.begin(), library.regions.end());
    nullScores.insert(nullScores.end(), library.nullScores.begin(), library.nullScores.end());
  }
  AssignFdr(arguments, regions, nullScores);
  WriteRegions(table.writer(), regions, chromosomes, movingAverage);
  std::vector<OutputFile*> all = {&table};
  for (auto& signal : signals) all.push_back(signal.get());
  // Commits only after every library and the region table have been written.
  CommitAll(all);
  Say(std::to_string(regions.size()) + " regions (" + (movingAverage ? "MA" : "HMM") + ", FDR " +
      kFdrMethodNames[static_cast<int>(arguments.fdr)] + ") in " + table.path());
}

}  // namespace

Tool ArrayPeaksTool() {
  return {"array_peaks", "tiling BARs -> enriched regions P_all.cod and signals P_k.fc.bar, P_k.ma.bar or P_k.hmm.bar",
          {{}, {"ARGFILE"}}, Run};
}

}  // namespace korvan::tools
