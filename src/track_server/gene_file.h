#pragma once
// The browser gene file of a genome database: BED12, one line per
// transcript (0-based half-open; name, strand, thick (coding) start and end,
// one block per exon).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file_cache.h"
#include "genome_region.h"

namespace track_server {

struct Gene {
  std::int64_t start = 0;  // 0-based, end excluded, as in the file
  std::int64_t end = 0;
  std::int64_t thick_start = 0;
  std::int64_t thick_end = 0;
  char strand = '.';
  std::string name;
  std::vector<std::pair<std::int64_t, std::int64_t>> exons;  // absolute, 0-based half-open, ascending
};

struct GeneChromosome {
  std::vector<Gene> genes;  // by start
  std::int64_t longest = 0;  // so that a view finds the genes that begin before it
};

struct GeneSet {
  std::unordered_map<std::string, GeneChromosome> chromosomes;

  // The genes that overlap the region (1-based, both ends included), by start.
  std::vector<const Gene*> in(const GenomeRegion& region) const;
};

struct GeneRead {
  std::optional<GeneSet> genes;
  std::string error;  // why the file was refused: its line and what is wrong
};

// Blank lines and "#", "track" and "browser" lines are passed over; any
// other line needs the twelve columns with consistent numbers, else the
// whole file is refused with the line's number, so that a damaged file is
// not drawn as if it were complete.
GeneRead parse_gene_file(std::string_view text);

using GeneCacheLimits = FileCacheLimits;

class GeneCache : public FileCache<GeneRead> {
 public:
  explicit GeneCache(GeneCacheLimits limits = {std::size_t{256} << 20, std::size_t{256} << 20});
};

}  // namespace track_server
