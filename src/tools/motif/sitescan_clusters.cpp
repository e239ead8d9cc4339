// sitescan_clusters: sites chained into clusters. Sites are taken per
// chromosome by start; a site whose start lies at most -w bases after the
// start of the site before it joins that site's cluster. A cluster needs
// two sites, and with -r R at least R different motifs (the "motif" column
// of a site table; without one every site counts as the same motif).
// Outputs: OUT, the sites of the clusters (their columns and the cluster's
// id), and OUT.cluster.cod: each cluster from its first site's start to the
// furthest end, with its number of sites and of distinct motifs.

#include <algorithm>
#include <map>
#include <set>

#include "formats/cod.h"
#include "motif/motif_tools.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

constexpr const char* kMotifColumn = "motif";
constexpr const char* kClusterExtension = ".cluster.cod";

struct StoredSite {
  std::string id, chr, motif;
  std::int64_t start = 0, end = 0;
  char strand = '.';
  std::vector<std::string> values;
  std::size_t order = 0;  // in the file
};

std::vector<StoredSite> ReadSites(const std::string& path, std::vector<std::string>& valueColumns) {
  formats::CodReader reader(path);
  formats::CodRow row;
  std::vector<StoredSite> sites;
  std::ptrdiff_t motifValue = -1;
  while (reader.Next(row)) {
    if (sites.empty()) {
      const auto& header = reader.header();
      if (header.size() > 5) valueColumns.assign(header.begin() + 5, header.end());
      const auto found = std::find(valueColumns.begin(), valueColumns.end(), kMotifColumn);
      if (found != valueColumns.end()) motifValue = found - valueColumns.begin();
    }
    StoredSite site{std::string(row.id), std::string(row.chr), "", row.start, row.end, row.strand, {}, sites.size()};
    for (const auto value : row.values) site.values.emplace_back(value);
    if (motifValue >= 0 && static_cast<std::size_t>(motifValue) < site.values.size()) {
      site.motif = site.values[static_cast<std::size_t>(motifValue)];
    }
    sites.push_back(std::move(site));
  }
  return sites;
}

void Run(const ParsedOptions& options) {
  const std::int64_t window = IntegerOption(options, "w", 0);
  if (window < 0) throw UsageError("option -w takes a number of bases of at least 0");
  const std::int64_t motifsNeeded = IntegerOption(options, "r", 0);
  std::vector<std::string> valueColumns;
  std::vector<StoredSite> sites = ReadSites(options.value("i"), valueColumns);
  // Chromosomes in the order the file first names them, sites by start.
  std::map<std::string, std::size_t> chromosomeRank;
  for (const StoredSite& site : sites) chromosomeRank.emplace(site.chr, chromosomeRank.size());
  std::stable_sort(sites.begin(), sites.end(), [&](const StoredSite& a, const StoredSite& b) {
    const std::size_t ra = chromosomeRank[a.chr], rb = chromosomeRank[b.chr];
    return ra != rb ? ra < rb : a.start < b.start;
  });
  OutputFile siteOut(options.value("o"));
  OutputFile clusterOut(options.value("o") + kClusterExtension);
  std::vector<std::string> siteColumns = valueColumns;
  siteColumns.emplace_back("cluster");
  siteOut.writer().Write(formats::CodHeader(siteColumns));
  clusterOut.writer().Write(formats::CodHeader({"sites", "motifs"}));
  std::size_t clusters = 0;
  for (std::size_t first = 0; first < sites.size();) {
    std::size_t last = first + 1;
    std::int64_t end = sites[first].end;
    while (last < sites.size() && sites[last].chr == sites[first].chr &&
           sites[last].start - sites[last - 1].start <= window) {
      end = std::max(end, sites[last].end);
      ++last;
    }
    std::set<std::string> motifs;
    for (std::size_t i = first; i < last; ++i) motifs.insert(sites[i].motif);
    if (last - first >= 2 && static_cast<std::int64_t>(motifs.size()) >= motifsNeeded) {
      const std::string id = "cluster" + std::to_string(++clusters);
      for (std::size_t i = first; i < last; ++i) {
        const StoredSite& site = sites[i];
        formats::CodRow row{site.id, site.chr, site.start, site.end, site.strand, {}};
        for (const auto& value : site.values) row.values.emplace_back(value);
        row.values.emplace_back(id);
        formats::WriteCodRow(siteOut.writer(), row);
      }
      const std::string counts[] = {std::to_string(last - first), std::to_string(motifs.size())};
      formats::WriteCodRow(clusterOut.writer(),
                           {id, sites[first].chr, sites[first].start, end, '.', {counts[0], counts[1]}});
    }
    first = last;
  }
  CommitAll({&siteOut, &clusterOut});
  Say(std::to_string(clusters) + " clusters of " + std::to_string(sites.size()) + " sites");
}

}  // namespace

Tool SiteClustersTool() {
  return {"sitescan_clusters",
          "clusters of motif sites within a window of each other (COD)",
          {{{"i", "FILE", "the sites (COD)", true},
            {"o", "FILE", "the sites in clusters; the clusters go to FILE.cluster.cod", true},
            {"w", "BASES", "the largest distance between the starts of neighbouring sites", true},
            {"r", "N", "the fewest distinct motifs a cluster needs (0: no rule)"}}},
          Run};
}

}  // namespace korvan::tools
