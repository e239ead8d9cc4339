/*
 * Reads COD regions into extended genomic intervals, groups them by chromosome and runs per-region
 * work on worker threads, one chromosome per work item. FindSites builds on ForEachRegion: it
 * scans each region's prepared sequence, places the sites at genome coordinates with PlaceSites
 * and, with a filter, keeps only sites whose mean conservation reaches the cutoff. Each region
 * writes only into its own index of the result vectors, so workers never write to the same slot.
 * CountRegionWords uses the same traversal to sum word counts over all regions.
 */
#include "motif/region_scan.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "formats/cod.h"
#include "parallel.h"
#include "formats/sequence_folder.h"
#include "sequence/conservation_scores.h"
#include "sequence/region_sequence.h"

namespace korvan::tools {

namespace {

// The regions of each chromosome, chromosomes in order of first mention.
std::vector<std::vector<std::size_t>> ByChromosome(const std::vector<Region>& regions) {
  std::map<std::string, std::size_t> slot;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    // emplace leaves an existing entry untouched, so found points at the group made when the
    // chromosome was first seen. Example: regions on chr2, chr1, chr2 give groups {0, 2} and {1}.
    const auto [found, added] = slot.emplace(regions[i].chr, groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(i);
  }
  return groups;
}


}  // namespace

std::vector<Region> ReadRegions(const std::string& path, const ChromosomeLengths& genome, std::int64_t extension,
                                SkippedRegions& skipped) {
  formats::CodReader reader(path);
  formats::CodRow row;
  std::vector<Region> regions;
  while (reader.Next(row)) {
    const std::int64_t length = genome.Of(row.chr);
    // A negative length means the genome does not list the chromosome.
    if (length < 0) {
      skipped.Add(row.id, NotInGenome(row.chr));
      continue;
    }
    // Only the unextended end is tested against the length; the extended end is clamped below
    // instead.
    if (row.end > length) {
      skipped.Add(row.id, PastChromosomeEnd(row.chr, length));
      continue;
    }
    // Example: start 50, end 200, extension 100 on a chromosome of 250 bases gives 1..250.
    regions.push_back({std::string(row.id), std::string(row.chr), std::max<std::int64_t>(1, row.start - extension),
                       std::min(length, row.end + extension)});
  }
  return regions;
}

void ForEachRegion(const std::string& genomeFolder, const std::vector<Region>& regions, const Background* background,
                   const RegionWork& work) {
  const std::vector<std::vector<std::size_t>> groups = ByChromosome(regions);
  const ChromosomeLengths lengths(genomeFolder);
  // One chromosome's regions per item, so its sequence file is opened once.
  ForEachInParallelWith(groups.size(), 0, [&] {
    // Each call of the outer function builds a fresh cursor and buffers; the mutable inner
    // function reuses them for every chromosome it is handed.
    return [&, cursor = background != nullptr ? background->Cursor() : nullptr, sequence = PreparedSequence(),
            bases = std::string()](std::size_t g) mutable {
      // Every index in a group shares one chromosome, so the first names it.
      const std::string& chr = regions[groups[g].front()].chr;
      const formats::SequenceFile file(genomeFolder, {chr, lengths.Of(chr)});
      // The cursor is moved to the chromosome before any region is prepared, since Prepare takes
      // background at positions within it.
      if (cursor) cursor->Chromosome(chr);
      for (const std::size_t i : groups[g]) {
        const Region& region = regions[i];
        // Regions are 1-based and inclusive, while reading and Prepare take a 0-based start, hence
        // start - 1.
        file.Read(region.start - 1, region.length(), bases);
        sequence.Prepare(bases, region.start - 1, cursor.get());
        work(i, bases, sequence);
      }
    };
  });
}

std::vector<double> CountRegionWords(const std::string& genomeFolder, const std::vector<Region>& regions, int order) {
  std::vector<std::vector<double>> perRegion(regions.size());
  ForEachRegion(genomeFolder, regions, nullptr, [&](std::size_t i, const std::string& bases, PreparedSequence&) {
    // Each region counts into its own vector, so threads never add to a shared table; the sums
    // follow once all are done. The table has 4^(order+1) entries: order 2 gives 1 << 6 = 64.
    perRegion[i].assign(std::size_t{1} << (2 * (order + 1)), 0);
    formats::CountWords(bases, order, perRegion[i]);
  });
  std::vector<double> counts(std::size_t{1} << (2 * (order + 1)));
  for (const auto& region : perRegion) {
    for (std::size_t w = 0; w < region.size(); ++w) counts[w] += region[w];
  }
  return counts;
}

std::vector<FoundSite> PlaceSites(const std::vector<Site>& sites, const std::string& bases, std::int64_t start,
                                  std::size_t width) {
  std::vector<FoundSite> placed;
  placed.reserve(sites.size());
  for (const Site& site : sites) {
    // Example: a site at offset 3 in a sequence starting at 100, width 6, spans 103..108.
    FoundSite found{start + site.offset, start + site.offset + static_cast<std::int64_t>(width) - 1, site.strand,
                    site.score, 0, bases.substr(static_cast<std::size_t>(site.offset), width)};
    // Minus-strand bases are reverse-complemented so they read on the motif's strand.
    if (site.strand == '-') ReverseComplement(found.bases);
    placed.push_back(std::move(found));
  }
  return placed;
}

std::optional<double> MeanConservation(std::string_view scores) {
  double sum = 0;
  std::size_t counted = 0;
  for (const char byte : scores) {
    const auto score = static_cast<unsigned char>(byte);
    // Bytes equal to kNoScore are skipped; example: 10, kNoScore, 20 gives 15.
    if (score == kNoScore) continue;
    sum += score;
    ++counted;
  }
  if (counted == 0) return std::nullopt;
  return sum / static_cast<double>(counted);
}

template <typename Scan>
std::vector<std::vector<FoundSite>> FindSites(const std::string& genomeFolder, const std::vector<Region>& regions,
                                              const Background* background, const Scan& scan,
                                              const std::optional<ConservationFilter>& filter) {
  std::vector<std::vector<FoundSite>> found(regions.size());
  const std::size_t width = scan.plus.width();
  // One reader of the scores per thread, each opening its own files.
  std::mutex readersLock;
  // Readers are keyed by thread id and made on first use, so each thread opens its own files; the
  // lock guards only the map, and Read runs outside it.
  std::map<std::thread::id, std::unique_ptr<ConservationScores>> readers;
  auto readerOfThisThread = [&]() -> ConservationScores& {
    const std::lock_guard lock(readersLock);
    auto& reader = readers[std::this_thread::get_id()];
    // Only reached when a filter is given, since the unfiltered case returns before any reader is
    // asked for.
    if (!reader) reader = std::make_unique<ConservationScores>(filter->folder);
    return *reader;
  };
  ForEachRegion(genomeFolder, regions, background,
                [&](std::size_t i, const std::string& bases, PreparedSequence& sequence) {
                  std::vector<Site> sites;
                  ScanSites(sequence, scan, sites);
                  std::vector<FoundSite> placed = PlaceSites(sites, bases, regions[i].start, width);
                  if (!filter) {
                    found[i] = std::move(placed);
                    return;
                  }
                  std::string scores;
                  // The scores cover the whole region from its 0-based start, so a site's slice
                  // begins at site.start - region.start: region start 1000, site start 1005 gives
                  // bytes 5 onward.
                  readerOfThisThread().Read(regions[i].chr, regions[i].start - 1, regions[i].length(), scores);
                  for (FoundSite& site : placed) {
                    const auto mean = MeanConservation(
                        std::string_view(scores).substr(static_cast<std::size_t>(site.start - regions[i].start), width));
                    // Sites with no scored base or a mean below the cutoff are dropped; the kept
                    // ones stay in scan order.
                    if (!mean || *mean < filter->cutoff) continue;
                    site.conservation = *mean;
                    found[i].push_back(std::move(site));
                  }
                });
  return found;
}

// The template is defined in this file, so the two scan types used elsewhere are instantiated
// here.
template std::vector<std::vector<FoundSite>> FindSites(const std::string&, const std::vector<Region>&,
                                                       const Background*, const MatrixScan&,
                                                       const std::optional<ConservationFilter>&);
template std::vector<std::vector<FoundSite>> FindSites(const std::string&, const std::vector<Region>&,
                                                       const Background*, const WordScan&,
                                                       const std::optional<ConservationFilter>&);

}  // namespace korvan::tools
