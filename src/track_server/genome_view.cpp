/*
 * Builds the graphical part of a genome session page: it picks the region, draws the ruler, then
 * draws one panel per session track by its type. Signal and gene tracks read their files through
 * the shared caches and record each file with its stamp. Every track yields exactly one panel and
 * one not_drawn entry, even when it fails, so both vectors stay index-aligned with session.tracks,
 * which the page's track table relies on.
 */
#include "genome_view.h"

#include "base_tracks.h"
#include "gene_svg.h"
#include "names.h"
#include "signal_svg.h"

namespace track_server {

namespace {

GenomeRegion region_to_show(const Session& session, const std::optional<std::string>& asked,
                            std::vector<std::string>& notes) {
  // Each failed parse leaves a note and falls through to the next source.
  if (asked) {
    if (auto r = parse_region(*asked)) return *r;
    notes.push_back("The region \"" + *asked + "\" is not of the form chr1:1000-5000; the session's region is shown.");
  }
  if (session.region) {
    if (auto r = parse_region(*session.region)) return *r;
    notes.push_back("The session's region \"" + *session.region + "\" is not understood; " + kFallbackRegion +
                    " is shown.");
  }
  // The unchecked dereference relies on kFallbackRegion always parsing.
  return *parse_region(kFallbackRegion);
}

// The reason is drawn as an SVG as well, so the track's panel slot is still filled.
TrackDrawing not_drawn(const Track& t, std::string why) {
  TrackDrawing d;
  d.not_drawn = std::move(why);
  d.svg = render_reason_svg(t.title, d.not_drawn);
  return d;
}

// A track of a file read whole and kept: the panel, or the reader's reason.
template <typename Cache, typename Draw>
TrackDrawing from_cache(const Track& t, const std::string& path, Cache& cache, Draw draw) {
  // The file and its stamp are recorded even when the read failed, so a cached page can still
  // notice when that failing file changes.
  auto entry = cache.get(path);
  // An empty reason is what marks the track as drawn.
  TrackDrawing d = entry.read->error.empty() ? TrackDrawing{draw(*entry.read), {}, {}}
                                             : not_drawn(t, "Not drawn: " + entry.read->error + ".");
  d.files.emplace_back(path, entry.stamp);
  return d;
}

TrackDrawing draw_track(const Track& t, const GenomeRegion& region, const std::string& sessions_dir,
                        TrackCaches caches) {
  if (t.file.empty()) return not_drawn(t, "The track names no file.");
  const std::string path = file_in(sessions_dir, t.file);
  if (t.type == "signal")
    return from_cache(t, path, caches.bars, [&](const BarRead& read) {
      return render_signal_svg(t.title, read.signal->find(region.chrom), region);
    });
  if (t.type == "gene")
    return from_cache(t, path, caches.genes,
                      [&](const GeneRead& read) { return render_gene_svg(t.title, *read.genes, region); });
  if (t.type == "conservation") return draw_conservation(t.title, path, region);
  if (t.type == "nucleotide") return draw_nucleotides(t.title, path, region);
  return not_drawn(t, "A track of type \"" + t.type + "\" is not drawn.");
}

}  // namespace

GenomeView build_genome_view(const Session& session, const std::optional<std::string>& asked,
                             const std::string& sessions_dir, TrackCaches caches) {
  GenomeView view;
  view.region = region_to_show(session, asked, view.notes);
  view.ruler = render_ruler_svg(view.region);
  for (const Track& t : session.tracks) {
    // TrackCaches holds references, so passing it by value still shares the same caches across all
    // tracks.
    TrackDrawing d = draw_track(t, view.region, sessions_dir, caches);
    view.panels.push_back(std::move(d.svg));
    view.not_drawn.push_back(std::move(d.not_drawn));
    view.files.insert(view.files.end(), d.files.begin(), d.files.end());
  }
  return view;
}

}  // namespace track_server
