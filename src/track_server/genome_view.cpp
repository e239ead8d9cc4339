#include "genome_view.h"

#include <filesystem>

#include "signal_svg.h"

namespace track_server {

namespace {

GenomeRegion region_to_show(const Session& session, const std::optional<std::string>& asked,
                            std::vector<std::string>& notes) {
  if (asked) {
    if (auto r = parse_region(*asked)) return *r;
    notes.push_back("The region \"" + *asked + "\" is not of the form chr1:1000-5000; the session's region is shown.");
  }
  if (session.region) {
    if (auto r = parse_region(*session.region)) return *r;
    notes.push_back("The session's region \"" + *session.region + "\" is not understood; " + kFallbackRegion +
                    " is shown.");
  }
  return *parse_region(kFallbackRegion);
}

std::string file_in(const std::string& sessions_dir, const std::string& file) {
  std::filesystem::path p(file);
  return p.is_absolute() ? file : (std::filesystem::path(sessions_dir) / p).string();
}

}  // namespace

GenomeView build_genome_view(const Session& session, const std::optional<std::string>& asked,
                             const std::string& sessions_dir, BarCache& bars) {
  GenomeView view;
  view.region = region_to_show(session, asked, view.notes);
  view.ruler = render_ruler_svg(view.region);
  for (const Track& t : session.tracks) {
    if (t.type != "signal") {
      view.not_drawn.push_back("Only signal tracks are drawn.");
      continue;
    }
    if (t.file.empty()) {
      view.not_drawn.push_back("The track names no file.");
      continue;
    }
    const std::string path = file_in(sessions_dir, t.file);
    BarEntry entry = bars.get(path);
    view.files.emplace_back(path, entry.stamp);
    if (!entry.read->signal) {
      view.not_drawn.push_back("Not drawn: " + entry.read->error + ".");
      continue;
    }
    view.panels.push_back(render_signal_svg(t.title, entry.read->signal->find(view.region.chrom), view.region));
    view.not_drawn.emplace_back();
  }
  return view;
}

}  // namespace track_server
