#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bar_cache.h"
#include "gene_file.h"
#include "genome_region.h"
#include "session.h"
#include "track_drawing.h"

namespace track_server {

inline constexpr const char* kFallbackRegion = "chr1:1-1000";

// What the graphical part of a genome session page shows.
struct GenomeView {
  GenomeRegion region;
  std::vector<std::string> notes;      // about the region asked for or the session's own
  std::string ruler;                   // SVG
  std::vector<std::string> panels;     // SVG, one per track, in track order
  std::vector<std::string> not_drawn;  // per track of the session: empty when drawn, else why not
  // The files read, with the stamps they had (a missing one the empty
  // stamp), so that a cached page can tell when one of them changed.
  FileStamps files;
};

// The files a genome view keeps between views.
struct TrackCaches {
  BarCache& bars;
  GeneCache& genes;
};

// The region shown is the one asked for when it is a region, else the
// session's "region=", else the fallback. Every track is drawn by its type
// (signal, gene, conservation, nucleotide); one that cannot be says why in
// its place. Relative file paths are taken from the sessions folder.
GenomeView build_genome_view(const Session& session, const std::optional<std::string>& asked,
                             const std::string& sessions_dir, TrackCaches caches);

}  // namespace track_server
