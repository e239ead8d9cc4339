// MistalScan: modules of known motifs along each sequence, found with the
// hidden Markov model of cluster_hmm.h: outside modules a background, inside
// them the motifs' sites (both strands unless -r 0) among background bases.
// A module is called where each base of a run lies inside a module with
// posterior at least 1/2 and the run holds at least two sites whose own
// posterior is at least 1/2, of two different motifs when there are two or
// more: one strong site, or a chance second hit of the same motif beside
// it, is no module.
// Outputs: OUT, per sequence its score (the log likelihood ratio of the
// model against the background alone) and number of modules, then per
// module its sites; OUT_module.txt, one row per module.

#include <algorithm>
#include <cmath>
#include <set>

#include "discovery/cluster_hmm.h"
#include "discovery/module_motif_file.h"
#include "discovery/module_options.h"
#include "discovery/module_sequences.h"
#include "discovery/module_text.h"
#include "discovery/module_tools.h"
#include "parallel.h"
#include "formats/format_error.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// The cutoff for both the per-base module posterior and each site's own posterior. It is
// inclusive, so exactly 0.5 counts.
constexpr double kCallPosterior = 0.5;
// The fewest sites a run must hold. It also caps how many distinct motifs a run needs: min(2, K).
constexpr std::size_t kFewestSites = 2;
// Appended to the -o path to name the file that lists one row per module.
constexpr const char* kModuleSuffix = "_module.txt";

// A site inside a called module. kind indexes the list built by Kinds, start is the 0-based first
// base, and posterior is the site posterior at that start.
struct CalledSite {
  std::size_t kind = 0, start = 0;
  double posterior = 0;
};

// posterior holds the highest per-base module posterior found anywhere in the run. score is set
// only once the module passes the site checks.
struct CalledModule {
  std::size_t start = 0, end = 0;  // bases [start, end)
  double score = 0, posterior = 0;
  std::vector<CalledSite> sites;
};

// score is the total of the summed-parse lattice for the sequence.
struct SequenceResult {
  double score = 0;
  std::vector<CalledModule> modules;
};

// Built once in Run and then only read, including by every parallel Scan call.
struct ScanSetup {
  std::vector<WeightMatrix> motifs;
  bool bothStrands = true;
  ClusterRates rates;
};

// Kinds in the order motif 1 forward, motif 1 reverse, motif 2 forward ...
std::vector<SiteKind> Kinds(const ModuleSequence& sequence, const ScanSetup& setup) {
  std::vector<SiteKind> kinds;
  // Every kind gets the same prior share. For example, 3 motifs on both strands give 6 kinds at
  // 1/6 each; 3 motifs forward only give 3 kinds at 1/3 each.
  const double strands = setup.bothStrands ? 2 : 1;
  const double share = 1 / (strands * static_cast<double>(setup.motifs.size()));
  for (const WeightMatrix& motif : setup.motifs) {
    kinds.push_back({static_cast<int>(motif.width()), share, SiteRatios(sequence, motif.logProb)});
    if (setup.bothStrands) {
      // The reverse kind scores the reverse-complemented matrix against the forward bases. A
      // reverse site's start is therefore still its leftmost base, which lets both strands share
      // one position axis.
      kinds.push_back({static_cast<int>(motif.width()), share, SiteRatios(sequence, ReverseComplement(motif).logProb)});
    }
  }
  return kinds;
}

SequenceResult Scan(const ModuleSequence& sequence, const ScanSetup& setup) {
  const std::vector<SiteKind> kinds = Kinds(sequence, setup);
  const ClusterLattice lattice = SumParses(sequence.size(), setup.rates, kinds);
  const std::vector<double> inside = ModulePosterior(lattice);
  std::vector<std::vector<double>> sites;
  // One vector per kind, indexed by start base. Each holds that kind's site posterior, which the
  // loop below tests against the cutoff.
  for (std::size_t k = 0; k < kinds.size(); ++k) sites.push_back(SitePosterior(lattice, setup.rates, kinds, k));
  SequenceResult result{lattice.total, {}};
  // There is no increment in the loop header because both branches advance i. The inner run loop
  // leaves i at the first base below the cutoff, so scanning resumes there even when the run is
  // rejected.
  for (std::size_t i = 0; i < inside.size();) {
    if (inside[i] < kCallPosterior) {
      ++i;
      continue;
    }
    CalledModule module{i, i, 0, 0, {}};
    for (; i < inside.size() && inside[i] >= kCallPosterior; ++i) module.posterior = std::max(module.posterior, inside[i]);
    // end is exclusive, so a run over bases 100..129 gives [100, 130).
    module.end = i;
    for (std::size_t at = module.start; at < module.end; ++at) {
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        // Only sites lying wholly inside the run are kept. In the run [100, 130), a width-10 site
        // at 120 ends at 130 and is kept; one at 125 would end at 135 and is dropped.
        if (sites[k][at] >= kCallPosterior && at + static_cast<std::size_t>(kinds[k].width) <= module.end) {
          module.sites.push_back({k, at, sites[k][at]});
        }
      }
    }
    std::set<std::size_t> motifs;
    // Dividing by 2 maps both strands of a motif to one motif index; for example, kind 3 is motif
    // index 1 on the reverse strand. Without -r the kinds already are the motifs.
    for (const CalledSite& site : module.sites) motifs.insert(site.kind / (setup.bothStrands ? 2 : 1));
    // With a single motif, two sites of it are enough. With two or more motifs, the sites must
    // come from at least two different motifs.
    if (module.sites.size() < kFewestSites || motifs.size() < std::min(kFewestSites, setup.motifs.size())) continue;
    module.score = ModuleContentScore(module.start, module.end, setup.rates, kinds);
    result.modules.push_back(std::move(module));
  }
  return result;
}

void Run(const ParsedOptions& options) {
  const bool bothStrands = BothStrands(options);
  const std::int64_t length = ModuleLength(options);
  const double rate = RealOption(options, "x", 0.0005);
  // The negated test also rejects NaN, which fails both comparisons.
  if (!(rate > 0 && rate < 1)) throw UsageError("option -x takes a rate above 0 and below 1");
  const int order = BackgroundOrder(options);
  const std::int64_t expected = IntegerOption(options, "K", 0);

  ScanSetup setup;
  setup.motifs = ReadModuleMotifs(options.value("M"));
  if (expected != static_cast<std::int64_t>(setup.motifs.size())) {
    throw formats::FormatError(options.value("M"), 0,
                               "the file holds " + std::to_string(setup.motifs.size()) + " motifs, -K gives " +
                                   std::to_string(expected));
  }
  const double motifs = static_cast<double>(setup.motifs.size());
  // The default is 2 K / L, capped at 0.5. For example, K = 3 and L = 200 give 0.03, while K = 60
  // and L = 200 give 0.6, which is cut to 0.5.
  const double siteRate = RealOption(options, "s", std::min(0.5, 2 * motifs / static_cast<double>(length)));
  if (!(siteRate > 0 && siteRate < 1)) throw UsageError("option -s takes a rate above 0 and below 1");
  setup.bothStrands = bothStrands;
  // The rates are given by position: module rate, expected module length, site rate.
  setup.rates = {rate, static_cast<double>(length), siteRate};
  const std::vector<ModuleSequence> sequences = ReadModuleSequences(options.value("i"), order);

  // The results are sized up front so each parallel task writes only its own slot and no two tasks
  // touch the same element.
  std::vector<SequenceResult> results(sequences.size());
  ForEachInParallel(sequences.size(), Threads(options),
                    [&](std::size_t i) { results[i] = Scan(sequences[i], setup); });

  OutputFile table(options.value("o"));
  OutputFile moduleList(options.value("o") + kModuleSuffix);
  auto& out = table.writer();
  out.Write("# modules of " + std::to_string(setup.motifs.size()) + " motifs, " + StrandsText(setup.bothStrands) +
            ", module length " + std::to_string(length) + ", module rate " + Decimal(rate, 6) + ", site rate " +
            Decimal(siteRate, 6) + ", order-" + std::to_string(order) + " background\n");
  out.Write("#sequence\tlength\tscore\tmodules\n");
  std::size_t called = 0;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    out.Write(sequences[i].name + "\t" + std::to_string(sequences[i].size()) + "\t" + Decimal(results[i].score, 3) +
              "\t" + std::to_string(results[i].modules.size()) + "\n");
    called += results[i].modules.size();
  }
  // The second section of the table has one row per site. Every called module has at least two
  // sites, so every module appears in it.
  out.Write("\n#sequence\tmodule\tstart\tend\tscore\tposterior\tmotif\tsite_start\tsite_end\tstrand\tsite_posterior\n");
  auto& list = moduleList.writer();
  list.Write("#sequence\tstart\tend\tscore\tposterior\tsites\n");
  const std::size_t kindsPerMotif = setup.bothStrands ? 2 : 1;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    // Module numbers restart at 1 in each sequence.
    std::size_t number = 0;
    for (const CalledModule& module : results[i].modules) {
      const std::string where = sequences[i].name + "\t" + std::to_string(++number) + "\t" +
                                std::to_string(module.start + 1) + "\t" + std::to_string(module.end) + "\t" +
                                Decimal(module.score, 3) + "\t" + Decimal(module.posterior, 3);
      std::string siteList;
      for (const CalledSite& site : module.sites) {
        const WeightMatrix& motif = setup.motifs[site.kind / kindsPerMotif];
        // Odd kinds are reverse only when there are two kinds per motif. With one kind per motif,
        // k % 1 is always 0, so every site is written as "+".
        const bool reverse = site.kind % kindsPerMotif == 1;
        out.Write(where + "\t" + motif.name + "\t" + std::to_string(site.start + 1) + "\t" +
                  std::to_string(site.start + motif.width()) + "\t" + (reverse ? "-" : "+") + "\t" +
                  Decimal(site.posterior, 3) + "\n");
        siteList += (siteList.empty() ? "" : ",") + SiteText(motif.name, site.start, reverse);
      }
      list.Write(sequences[i].name + "\t" + std::to_string(module.start + 1) + "\t" + std::to_string(module.end) +
                 "\t" + Decimal(module.score, 3) + "\t" + Decimal(module.posterior, 3) + "\t" + siteList + "\n");
    }
  }
  // Both files are committed together, after everything has been written.
  CommitAll({&table, &moduleList});
  Say(std::to_string(called) + " modules in " + std::to_string(sequences.size()) + " sequences");
}

}  // namespace

Tool ModuleScanTool() {
  return {"MistalScan",
          "modules of known motifs in FASTA sequences, by a hidden Markov model",
          {[] {
             // The syntax list is built by a lambda called in place. It starts from the shared
             // options and adds the scan's own options.
             std::vector<OptionSpec> syntax = SharedModuleOptions();
             syntax.insert(syntax.end(),
                           {{"o", "FILE", "the per-sequence and per-module table; the modules alone go to FILE_module.txt",
                             true},
                            {"M", "FILE", "the motifs: per motif a line \">ROWS\", then its rows of A C G T weights", true},
                            {"K", "N", "the number of motifs the file holds", true},
                            {"x", "RATE", "the expected modules per base (default 0.0005)"},
                            {"s", "RATE", "the chance a chunk inside a module is a site (default 2 K / L)"}});
             return syntax;
           }()},
          Run};
}

}  // namespace korvan::tools
