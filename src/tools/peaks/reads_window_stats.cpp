// reads_window_stats: one sample's reads counted in windows over the
// genome, the count histogram, Poisson and negative binomial backgrounds
// fitted to its bulk, and per cut-off the windows seen against those the
// backgrounds expect: the FDR of each cut-off and a suggested one.

#include <string>

#include "output_file.h"
#include "peaks/genome_windows.h"
#include "peaks/peak_tools.h"
#include "peaks/window_options.h"
#include "peaks/window_report.h"

namespace korvan::tools {

namespace {

void Run(const ParsedOptions& options) {
  const GenomeWindows genome = ReadGenomeWindows(options);
  ReadBar reads(CountedReadsPath(options.value("i"), genome.shifted));
  CheckChromosomesListed(reads, genome.chromosomes, genome.listPath);
  SampleWindows sample{"sample", reads.path(), {}, 0};
  double dropped = 0;  // past a chromosome's end
  for (const auto& chromosome : genome.chromosomes) {
    for (const double windowReads : WindowReads(reads, genome, chromosome, dropped)) {
      CountWindow(sample.histogram, windowReads);
      sample.reads += windowReads;
    }
  }
  OutputFile out(options.value("o"));
  out.writer().Write("# reads_window_stats: windows of " + std::to_string(genome.width) + " bases\n");
  WriteWindowReport(out.writer(), sample);
  out.Commit();
  const auto cutoff = SuggestedCutoff(sample);
  if (dropped > 0) Say(std::to_string(static_cast<long long>(dropped)) + " reads past a chromosome's end left out");
  Say(std::to_string(static_cast<long long>(sample.reads)) + " reads in windows of " + std::to_string(genome.width) +
      " bases; suggested cut-off: " + (cutoff ? std::to_string(*cutoff) + " reads" : std::string("none")));
}

}  // namespace

Tool ReadsWindowStatsTool() {
  std::vector<OptionSpec> syntax = {{"i", "FILE", "the read BAR file (from reads_to_signal)", true}};
  for (auto& option : GenomeWindowOptions()) syntax.push_back(option);
  return {"reads_window_stats", "read BAR -> window count histogram, background fits and FDR per cut-off",
          {syntax}, Run};
}

}  // namespace korvan::tools
