// Mistal: K motifs and the modules that combine them, discovered together
// by the sampler of mistal_sampler.h. Several chains run from seeds drawn
// from the one given (-s, printed); the chain whose kept sweeps fit the
// sequences best (the mean log likelihood ratio) is reported, so the result
// is the same whatever the number of threads. Sites and module bases are
// reported when their share of the kept sweeps reaches -c; a run of module
// bases is reported when it holds reported sites of two motifs.
// Outputs: OUT, the motifs (count matrices and consensus), the modules and
// the sites; OUT_k.mat, motif k's count matrix as a MAT file.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "discovery/mistal_sampler.h"
#include "discovery/module_options.h"
#include "discovery/module_sequences.h"
#include "discovery/module_text.h"
#include "discovery/module_tools.h"
#include "parallel.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

constexpr std::int64_t kDefaultSeed = 29;
constexpr std::int64_t kDefaultChains = 2;

// A chain's seed from the master seed and its index (splitmix64), never
// from the thread that runs it.
std::uint64_t ChainSeed(std::uint64_t seed, std::uint64_t chain) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (chain + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The most frequent base of each column, in lower case where it holds
// less than half the column.
std::string ConsensusOf(const std::vector<std::array<double, 4>>& counts) {
  std::string word;
  for (const auto& column : counts) {
    const auto top = std::max_element(column.begin(), column.end());
    double total = 0;
    for (const double c : column) total += c;
    const char letter = "ACGT"[top - column.begin()];
    word += total == 0 ? 'N' : (*top * 2 >= total ? letter : static_cast<char>(letter - 'A' + 'a'));
  }
  return word;
}

std::string CountRow(const std::array<double, 4>& column, const char* separator) {
  std::string row;
  for (std::size_t b = 0; b < 4; ++b) {
    if (b > 0) row.append(separator);
    row.append(Decimal(column[b], 0));
  }
  return row;
}

struct Reported {
  SiteKey key;
  double posterior = 0;
};

// Whether the reported sites of sequence S that start in [FROM, TO) make a
// module: two of them, of two different motifs when there are several. A
// lone site with the module state around it is no module (as MistalScan
// rules too).
bool CombinesMotifs(const std::vector<Reported>& sites, std::size_t s, std::size_t from, std::size_t to, int motifs) {
  std::vector<int> found;
  std::size_t count = 0;
  for (const Reported& site : sites) {
    const auto& [sequence, motif, start, width, reverse] = site.key;
    if (sequence != s || start < from || start >= to) continue;
    ++count;
    if (std::find(found.begin(), found.end(), motif) == found.end()) found.push_back(motif);
  }
  return count >= 2 && (motifs < 2 || found.size() >= 2);
}

void Run(const ParsedOptions& options) {
  SamplerSettings settings;
  const std::int64_t iterations = IntegerOption(options, "n", 2000);
  if (iterations < 1) throw UsageError("option -n takes a number of iterations of at least 1");
  const double cutoff = RealOption(options, "c", 0.5);
  if (!(cutoff > 0 && cutoff <= 1)) throw UsageError("option -c takes a posterior cut-off above 0 and at most 1");
  const bool bothStrands = BothStrands(options);
  const std::int64_t motifs = IntegerOption(options, "K", 3);
  if (motifs < 1 || motifs > 20) throw UsageError("option -K takes a number of motifs from 1 to 20");
  const std::int64_t length = ModuleLength(options);
  const std::int64_t minWidth = IntegerOption(options, "w", 5), maxWidth = IntegerOption(options, "W", 40);
  if (minWidth < 1 || maxWidth < minWidth || maxWidth > 100) {
    throw UsageError("options -w and -W take motif widths with 1 <= -w <= -W <= 100");
  }
  const int order = BackgroundOrder(options);
  const std::int64_t seed = IntegerOption(options, "s", kDefaultSeed);
  const std::int64_t chains = IntegerOption(options, "p", kDefaultChains);
  if (chains < 1) throw UsageError("option -p takes a number of chains of at least 1");
  const unsigned threads = Threads(options);

  const std::vector<ModuleSequence> sequences = ReadModuleSequences(options.value("i"), order);
  double bases = 0;
  for (const ModuleSequence& sequence : sequences) bases += static_cast<double>(sequence.size());
  settings.motifs = static_cast<int>(motifs);
  settings.minWidth = static_cast<int>(minWidth);
  settings.maxWidth = static_cast<int>(maxWidth);
  settings.bothStrands = bothStrands;
  settings.iterations = static_cast<int>(iterations);
  settings.burnIn = settings.iterations / 2;
  settings.moduleLength = static_cast<double>(length);
  // About one module a sequence, and about two sites per motif in a module.
  settings.moduleRate = std::min(0.5, static_cast<double>(sequences.size()) / std::max(1.0, bases));
  settings.siteRate = std::min(0.5, 2 * static_cast<double>(motifs) / static_cast<double>(length));
  Say("Mistal: " + std::to_string(sequences.size()) + " sequences, " + std::to_string(motifs) + " motifs, seed " +
      std::to_string(seed) + ", " + std::to_string(chains) + " chains of " + std::to_string(iterations) +
      " iterations");

  std::vector<ChainResult> results(static_cast<std::size_t>(chains));
  std::mutex sayLock;
  ForEachInParallel(results.size(), threads, [&](std::size_t c) {
    SamplerSettings own = settings;
    own.seed = ChainSeed(static_cast<std::uint64_t>(seed), c);
    results[c] = RunChain(sequences, own, [&](int sweep, double score) {
      const std::lock_guard lock(sayLock);
      Say("chain " + std::to_string(c + 1) + ": iteration " + std::to_string(sweep) + " of " +
          std::to_string(iterations) + ", log likelihood ratio " + Decimal(score, 2));
    });
  });
  std::size_t best = 0;
  for (std::size_t c = 1; c < results.size(); ++c) {
    if (results[c].meanScore > results[best].meanScore) best = c;
  }
  const ChainResult& chain = results[best];
  const double kept = std::max(1, chain.kept);

  // Sites at or above the cut-off, by sequence, start and motif.
  std::vector<Reported> sites;
  for (const auto& [key, hits] : chain.siteHits) {
    if (hits / kept >= cutoff) sites.push_back({key, hits / kept});
  }
  std::sort(sites.begin(), sites.end(), [](const Reported& a, const Reported& b) {
    return std::tie(std::get<0>(a.key), std::get<2>(a.key), std::get<1>(a.key)) <
           std::tie(std::get<0>(b.key), std::get<2>(b.key), std::get<1>(b.key));
  });

  const std::string out = options.value("o");
  OutputFile report(out);
  std::vector<std::unique_ptr<OutputFile>> matrices;
  auto& w = report.writer();
  w.Write("# Mistal: " + std::to_string(motifs) + " motifs of widths " + std::to_string(minWidth) + " to " +
          std::to_string(maxWidth) + ", modules of " + std::to_string(length) + " bases, " +
          StrandsText(settings.bothStrands) + ", " + std::to_string(iterations) +
          " iterations (" + std::to_string(chain.kept) + " kept), cut-off " + Decimal(cutoff, 3) + ", seed " +
          std::to_string(seed) + ", order-" + std::to_string(order) + " background\n");
  w.Write("# chain " + std::to_string(best + 1) + " of " + std::to_string(chains) +
          " kept; mean log likelihood ratio per chain:");
  for (const ChainResult& r : results) {
    w.Put(' ');
    w.Write(Decimal(r.meanScore, 2));
  }
  w.Write("\n");
  for (int k = 0; k < settings.motifs; ++k) {
    const int width = chain.widths[static_cast<std::size_t>(k)];
    std::vector<SiteKey> chosen;
    for (const Reported& site : sites) {
      if (std::get<1>(site.key) == k && std::get<3>(site.key) == width) chosen.push_back(site.key);
    }
    const std::string from = chosen.empty() ? "the last iteration's" : "the reported";
    if (chosen.empty()) chosen = chain.lastSites[static_cast<std::size_t>(k)];
    const auto counts = SiteCounts(sequences, chosen, width);
    std::string heading = "\n>motif" + std::to_string(k + 1);
    heading.append("\twidth ").append(std::to_string(width));
    heading.append("\tsites ").append(std::to_string(chosen.size())).append(" (").append(from).append(")");
    heading.append("\tconsensus ").append(ConsensusOf(counts)).append("\n#position\tA\tC\tG\tT\n");
    w.Write(heading);
    matrices.push_back(std::make_unique<OutputFile>(out + "_" + std::to_string(k + 1) + ".mat"));
    for (std::size_t j = 0; j < counts.size(); ++j) {
      w.Write(std::to_string(j + 1) + "\t" + CountRow(counts[j], "\t") + "\n");
      matrices.back()->writer().Write(CountRow(counts[j], " ") + "\n");
    }
  }
  w.Write("\n#sequence\tmodule\tstart\tend\tposterior\n");
  std::size_t modules = 0;
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    const auto& hits = chain.moduleHits[s];
    std::size_t number = 0;
    for (std::size_t i = 0; i < hits.size();) {
      if (hits[i] / kept < cutoff) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      int top = 0;
      for (; i < hits.size() && hits[i] / kept >= cutoff; ++i) top = std::max(top, hits[i]);
      if (!CombinesMotifs(sites, s, start, i, settings.motifs)) continue;
      w.Write(sequences[s].name + "\t" + std::to_string(++number) + "\t" + std::to_string(start + 1) + "\t" +
              std::to_string(i) + "\t" + Decimal(top / kept, 3) + "\n");
      ++modules;
    }
  }
  w.Write("\n#sequence\tmotif\tstart\tend\tstrand\tsite\tposterior\n");
  for (const Reported& site : sites) {
    const auto& [s, k, start, width, reverse] = site.key;
    std::string bases;
    for (int j = 0; j < width; ++j) {
      const std::uint8_t code = sequences[s].codes[reverse ? start + static_cast<std::size_t>(width - 1 - j)
                                                           : start + static_cast<std::size_t>(j)];
      bases += code > 3 ? 'N' : "ACGT"[reverse ? 3 - code : code];
    }
    w.Write(sequences[s].name + "\tmotif" + std::to_string(k + 1) + "\t" + std::to_string(start + 1) + "\t" +
            std::to_string(start + static_cast<std::size_t>(width)) + "\t" + (reverse ? "-" : "+") + "\t" + bases +
            "\t" + Decimal(site.posterior, 3) + "\n");
  }
  std::vector<OutputFile*> all{&report};
  for (const auto& matrix : matrices) all.push_back(matrix.get());
  CommitAll(all);
  Say(std::to_string(modules) + " modules and " + std::to_string(sites.size()) + " sites at posterior " +
      Decimal(cutoff, 3) + " or more");
}

}  // namespace

Tool ModuleDiscoveryTool() {
  return {"Mistal",
          "motifs and the modules that combine them, discovered by sampling (FASTA)",
          {[] {
             std::vector<OptionSpec> syntax = SharedModuleOptions();
             syntax.insert(syntax.end(),
                           {{"o", "FILE", "the motifs, modules and sites; each motif's counts also go to FILE_k.mat", true},
                            {"n", "N", "iterations (default 2000; the first half are burn-in)"},
                            {"c", "P", "the posterior a site or module base needs to be reported (default 0.5)"},
                            {"K", "N", "the number of motifs (default 3)"},
                            {"w", "N", "the narrowest motif (default 5)"},
                            {"W", "N", "the widest motif (default 40)"},
                            {"s", "SEED", "the seed of the chains (default 29)"},
                            {"p", "N", "the number of chains (default 2)"}});
             return syntax;
           }()},
          Run};
}

}  // namespace korvan::tools
