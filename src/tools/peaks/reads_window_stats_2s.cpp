// reads_window_stats_2s: the one-sample report for a sample and its
// control, and OUT.fdr, the FDR table of the conditional binomial test of
// the windows (see fdr_table.h) that the two-sample peak detection reads.

#include <cmath>
#include <string>

#include "output_file.h"
#include "peaks/fdr_table.h"
#include "peaks/genome_windows.h"
#include "peaks/peak_tools.h"
#include "peaks/window_options.h"
#include "peaks/window_report.h"

namespace korvan::tools {

namespace {

// Each listed chromosome's windows are counted for both samples, and every window pair feeds both
// marginal histograms and the joint one. y is indexed over x's length, so both WindowReads calls
// must return the same number of windows for a chromosome.
void Run(const ParsedOptions& options) {
  const GenomeWindows genome = ReadGenomeWindows(options);
  ReadBar sampleReads(CountedReadsPath(options.value("i"), genome.shifted));
  ReadBar controlReads(CountedReadsPath(options.value("n"), genome.shifted));
  CheckChromosomesListed(sampleReads, genome.chromosomes, genome.listPath);
  CheckChromosomesListed(controlReads, genome.chromosomes, genome.listPath);
  SampleWindows sample{"sample", sampleReads.path(), {}, 0}, control{"control", controlReads.path(), {}, 0};
  JointHistogram joint;
  // Both samples add to this single count, so the message reports their total.
  double dropped = 0;  // past a chromosome's end
  for (const auto& chromosome : genome.chromosomes) {
    const std::vector<double> x = WindowReads(sampleReads, genome, chromosome, dropped);
    const std::vector<double> y = WindowReads(controlReads, genome, chromosome, dropped);
    for (std::size_t k = 0; k < x.size(); ++k) {
      CountWindow(sample.histogram, x[k]);
      CountWindow(control.histogram, y[k]);
      sample.reads += x[k];
      control.reads += y[k];
      // The pair as whole reads, as the histograms hold them.
      ++joint[{static_cast<std::uint64_t>(std::llround(x[k])), static_cast<std::uint64_t>(std::llround(y[k]))}];
    }
  }
  const std::string output = options.value("o");
  const double total = sample.reads + control.reads;
  // p0 is the sample's share of all window reads, for example 300 and 100 give 0.75; a zero total
  // falls back to 0.5.
  const FdrTableHeader header{genome.width, total > 0 ? sample.reads / total : 0.5, sample.reads, control.reads};
  const std::vector<FdrRow> rows = ComputeFdrRows(joint, header.p0);

  // The table's path is the report's path with .fdr appended.
  OutputFile report(output), table(output + ".fdr");
  report.writer().Write("# reads_window_stats_2s: windows of " + std::to_string(genome.width) +
                        " bases; the FDR table of the binomial test is " + output + ".fdr\n");
  WriteWindowReport(report.writer(), sample);
  report.writer().Write("\n");
  WriteWindowReport(report.writer(), control);
  WriteFdrTable(table.writer(), header, rows);
  // Both files are committed together, after the report and the table are written.
  CommitAll({&report, &table});
  if (dropped > 0) Say(std::to_string(static_cast<long long>(dropped)) + " reads past a chromosome's end left out");
  Say(std::to_string(static_cast<long long>(sample.reads)) + " sample and " +
      std::to_string(static_cast<long long>(control.reads)) + " control reads in windows of " +
      std::to_string(genome.width) + " bases; p0 from the library sizes " + std::to_string(header.p0));
}

}  // namespace

Tool ReadsWindowStats2sTool() {
  std::vector<OptionSpec> syntax = {{"i", "FILE", "the sample's read BAR file (from reads_to_signal)", true},
                                    {"n", "FILE", "the control's read BAR file", true}};
  for (auto& option : GenomeWindowOptions()) syntax.push_back(option);
  return {"reads_window_stats_2s", "sample and control read BARs -> window statistics and the FDR table OUT.fdr",
          {syntax}, Run};
}

}  // namespace korvan::tools
