// reads_peaks: one sample's peaks. Windows of -w bases every -s bases
// holding at least -c reads are called, merged and shaped into peaks
// (peak_regions.h); writes TITLE.cod and the window signals TITLE.bar,
// TITLE_F.bar and TITLE_R.bar in the folder -d.

#include <optional>
#include <string>

#include "formats/bar.h"
#include "output_file.h"
#include "peaks/peak_options.h"
#include "peaks/peak_outputs.h"
#include "peaks/peak_tools.h"
#include "peaks/window_grid.h"
#include "peaks/window_options.h"

namespace korvan::tools {

namespace {

// A window signal of every window holding reads.
struct WindowSignal {
  std::vector<std::int32_t> positions;
  std::vector<float> both, forward, reverse;
};

// Only windows with a positive combined count are kept, and each kept window puts its middle (cast
// to 32 bits) and its three counts into the four vectors, which stay parallel in window order.
WindowSignal Signal(const StrandWindows& windows, const WindowGrid& grid) {
  WindowSignal signal;
  for (std::size_t k = 0; k < windows.forward.size(); ++k) {
    if (windows.both(k) <= 0) continue;
    signal.positions.push_back(static_cast<std::int32_t>(grid.middle(static_cast<std::int64_t>(k))));
    signal.both.push_back(static_cast<float>(windows.both(k)));
    signal.forward.push_back(static_cast<float>(windows.forward[k]));
    signal.reverse.push_back(static_cast<float>(windows.reverse[k]));
  }
  return signal;
}

void Run(const ParsedOptions& options) {
  const PeakRun run = ReadPeakRun(options);
  const std::int64_t cutoff = PositiveOption(options, "c", 10);
  ReadBar counted(CountedReadsPath(run.input, run.shifted));
  std::optional<ReadBar> fivePrimeEnds;
  // The 5' ends are read from -i itself, and only for shifted runs; the counted reads come from
  // the path CountedReadsPath derives.
  if (run.shifted) fivePrimeEnds.emplace(run.input);
  const auto& chromosomes = counted.chromosomes();

  const auto path = [&](const std::string& suffix) { return PeakOutputPath(run.folder, run.title, suffix); };
  OutputFile table(path(".cod"));
  SignalFile both(path(".bar"), chromosomes.size()), forward(path("_F.bar"), chromosomes.size()),
      reverse(path("_R.bar"), chromosomes.size());
  std::vector<Peak> peaks;
  for (std::size_t c = 0; c < chromosomes.size(); ++c) {
    const StrandReads reads = counted.Load(chromosomes[c]);
    CheckPositions(counted.path(), reads);
    const WindowGrid grid(run.width, run.step, reads.lastPosition());
    const StrandWindows windows = CountWindows(reads, grid);
    WindowSignal signal = Signal(windows, grid);
    // The positions are copied for the first two signals and moved only into the last Add, since
    // moving them earlier would leave the later signals without positions.
    both.Add(reads.forward, signal.positions, std::move(signal.both));
    forward.Add(reads.forward, signal.positions, std::move(signal.forward));
    reverse.Add(reads.forward, std::move(signal.positions), std::move(signal.reverse));

    std::vector<CalledWindow> called;
    for (std::int64_t k = 0; k < grid.windows(); ++k) {
      const double x = windows.both(static_cast<std::size_t>(k));
      // The cut-off is inclusive: with -c 10, a window of exactly 10 reads is called.
      if (x >= static_cast<double>(cutoff)) called.push_back({grid.start(k), grid.end(k), grid.middle(k), x});
    }
    // Unshifted runs get an empty placeholder here, which the conditional below passes over in
    // favour of the counted reads.
    const StrandReads ends = fivePrimeEnds ? fivePrimeEnds->Load(chromosomes[c]) : StrandReads{};
    // The chromosome index c goes with the merged windows, and it indexes the same chromosomes
    // list that WritePeakTable is given.
    for (Peak& peak : ShapePeaks(MergeWindows(called, run.shape.gap, c), run.shape,
                                 fivePrimeEnds ? ends : reads, reads, reads.lastPosition())) {
      peaks.push_back(peak);
    }
  }
  // Peaks from all chromosomes are sorted once, after the loop; this tool passes false to both
  // SortPeaks and WritePeakTable, where reads_peaks_2s passes true.
  SortPeaks(peaks, false);
  WritePeakTable(table.writer(), peaks, chromosomes, false);
  // The table and the three signal files are committed together, after everything has been
  // written.
  CommitAll({&table, &both.output(), &forward.output(), &reverse.output()});
  Say(std::to_string(peaks.size()) + " peaks with windows of at least " + std::to_string(cutoff) + " reads on " +
      std::to_string(chromosomes.size()) + " chromosomes");
}

}  // namespace

Tool ReadsPeaksTool() {
  std::vector<OptionSpec> syntax = {{"i", "FILE", "the read BAR file (from reads_to_signal)", true},
                                    {"c", "N", "call windows holding at least N reads (10)"}};
  for (auto& option : PeakRunOptions()) syntax.push_back(option);
  return {"reads_peaks", "read BAR -> peaks TITLE.cod and window signals, one sample", {syntax}, Run};
}

}  // namespace korvan::tools
