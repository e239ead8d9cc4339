/*
 * Writes the results of a motif search beside a base path: one integer count matrix per motif, a
 * list giving each matrix file's name and a likelihood-ratio threshold, a tab-separated table of
 * every site, and a workspace file naming all of these. WriteGibbsOutputs opens each file as an
 * OutputFile, fills it, and records a workspace item as it goes. It then passes every file to
 * CommitAll in one list, with the workspace file last. Threshold rescores each site against the
 * coded sequences' cumulative background values.
 */
#include "discovery/gibbs_outputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "formats/workspace_writer.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

constexpr const char* kSitesHeader = "#motif\tsequence\tposition\tstrand\tsite\tposterior\n";
// Sites below this posterior do not set the list's threshold.
constexpr double kConfidentSite = 0.5;

char Complement(char base) {
  switch (base) {
    case 'A': return 'T';
    case 'C': return 'G';
    case 'G': return 'C';
    case 'T': return 'A';
    case 'a': return 't';
    case 'c': return 'g';
    case 'g': return 'c';
    case 't': return 'a';
    default: return base;
  }
}

// Takes WIDTH bases from the site's start; a minus-strand site is reversed and complemented so it
// reads on its own strand, e.g. "ACG" becomes "CGT", and other characters such as N pass through
// unchanged.
std::string SiteBases(const NamedSequence& sequence, const GibbsSite& site, std::size_t width) {
  std::string bases = sequence.bases.substr(static_cast<std::size_t>(site.start), width);
  if (site.minus) {
    std::reverse(bases.begin(), bases.end());
    std::transform(bases.begin(), bases.end(), bases.begin(), Complement);
  }
  return bases;
}

std::string Fixed(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// The lowest likelihood ratio among the motif's confident sites (all sites
// when none is), as a scanner reading the matrix file measures it: counts
// with one pseudo-count a column, against the background of the input.
double Threshold(const FoundMotif& motif, const std::vector<GibbsSequence>& coded) {
  const std::size_t width = motif.counts.size();
  std::vector<std::array<double, 4>> logs(width);
  for (std::size_t j = 0; j < width; ++j) {
    double sum = 1;
    for (const double count : motif.counts[j]) sum += count;
    // The column sum starts at 1 and each base adds 0.25, so there is one pseudo-count per column.
    // E.g. counts {3,0,1,0} give a sum of 5 and ln(3.25/5) for A.
    for (std::size_t b = 0; b < 4; ++b) logs[j][b] = std::log((motif.counts[j][b] + 0.25) / sum);
  }
  double lowest = std::numeric_limits<double>::infinity(), lowestAny = lowest;
  for (const GibbsSite& site : motif.sites) {
    const GibbsSequence& sequence = coded[static_cast<std::size_t>(site.sequence)];
    const auto start = static_cast<std::size_t>(site.start);
    // The difference of the cumulative background values at the window's two ends removes the
    // window's background term from the score.
    double score = sequence.background[start] - sequence.background[start + width];
    for (std::size_t j = 0; j < width; ++j) {
      // On the minus strand, column j reads the base at start+width-1-j, complemented as 3 minus
      // its code.
      const int code = site.minus ? 3 - sequence.codes[start + width - 1 - j] : sequence.codes[start + j];
      score += logs[j][static_cast<std::size_t>(code)];
    }
    lowestAny = std::min(lowestAny, score);
    if (site.posterior >= kConfidentSite) lowest = std::min(lowest, score);
  }
  // With no confident site, all sites set the threshold; with no sites at all, the threshold is 1.
  if (std::isinf(lowest)) lowest = lowestAny;
  return std::isinf(lowest) ? 1 : std::exp(lowest);
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void WriteGibbsOutputs(const std::string& output, const std::vector<FoundMotif>& motifs,
                       const std::vector<NamedSequence>& sequences, const std::vector<GibbsSequence>& coded) {
  // Made absolute so the workspace items record full paths.
  const std::string base = std::filesystem::absolute(output).string();
  std::vector<std::unique_ptr<OutputFile>> files;
  formats::WorkspaceWriter workspace;
  auto list = std::make_unique<OutputFile>(base + ".matl");
  auto table = std::make_unique<OutputFile>(base + "_sites.txt");
  table->writer().Write(kSitesHeader);
  for (std::size_t k = 0; k < motifs.size(); ++k) {
    const FoundMotif& motif = motifs[k];
    const std::string path = base + "_" + std::to_string(k + 1) + ".mat";
    const std::string name = FileName(path);
    files.push_back(std::make_unique<OutputFile>(path));
    formats::FileWriter& matrix = files.back()->writer();
    for (const auto& column : motif.counts) {
      for (std::size_t b = 0; b < 4; ++b) {
        // Counts are stored as doubles and rounded to integers for the matrix file.
        matrix.WriteInt(static_cast<std::int64_t>(std::llround(column[b])));
        matrix.Put(b < 3 ? '\t' : '\n');
      }
    }
    list->writer().Write(name + "\t" + Fixed(Threshold(motif, coded), 6) + "\n");
    workspace.AddItem("mat", name, path);
    // The stem, e.g. "out_2" from ".../out_2.mat", names the motif in the site table.
    const std::string motifName = std::filesystem::path(path).stem().string();
    for (const GibbsSite& site : motif.sites) {
      const NamedSequence& sequence = sequences[static_cast<std::size_t>(site.sequence)];
      // Positions are written 1-based, while site.start is 0-based.
      table->writer().Write(motifName + "\t" + sequence.name + "\t" + std::to_string(site.start + 1) + "\t" +
                            (site.minus ? "-" : "+") + "\t" + SiteBases(sequence, site, motif.counts.size()) +
                            "\t" + Fixed(site.posterior, 4) + "\n");
    }
  }
  workspace.AddItem("matl", FileName(list->path()), list->path());
  workspace.AddItem("txt", FileName(table->path()), table->path());
  auto kvs = std::make_unique<OutputFile>(base + ".kvs");
  kvs->writer().Write(workspace.text());
  std::vector<OutputFile*> all;
  for (const auto& file : files) all.push_back(file.get());
  all.push_back(list.get());
  all.push_back(table.get());
  all.push_back(kvs.get());  // last, so its items exist when it does
  CommitAll(all);
}

}  // namespace korvan::tools
