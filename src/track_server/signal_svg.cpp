/*
 * Draws the SVG of a signal track panel and of the position ruler above the panels. bin folds the
 * points of a region into the lowest and highest value of each pixel column, and render_signal_svg
 * scales these to the panel's height, with a value label at each end and a zero line. tick_step
 * picks a round spacing, and render_ruler_svg places labelled ticks at its multiples. Both draw
 * inside a PlotFrame, so their columns line up across panels.
 */
#include "signal_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "column_range.h"
#include "text.h"

namespace track_server {

namespace {

constexpr int kRulerHeight = 34;
constexpr int kWantedTicks = 8;

// The pixel column of a position; the region's length spread over the width.
int column_of(std::int64_t pos, const GenomeRegion& r, int width) {
  // Integer arithmetic that truncates. With start 1000, length 10000 and width 800, position 6000
  // gives column 400.
  return static_cast<int>((pos - r.start) * width / r.length());
}

ColumnRange bin(const BarSequence& seq, std::size_t first, std::size_t last, const GenomeRegion& region, int width) {
  ColumnRange c(width);
  const auto w = static_cast<std::size_t>(width);
  // A multiplication per point; a division would cost several times more.
  const double scale = static_cast<double>(width) / static_cast<double>(region.length());
  for (std::size_t i = first; i < last; ++i) {
    const float v = seq.value(i);
    // NaN and infinite values are skipped, so a region holding only such points counts as having
    // none.
    if (!std::isfinite(v)) continue;
    // The clamp puts a point at the region's far end, which would land on column width, into the
    // last column instead.
    c.add(std::min(w - 1, static_cast<std::size_t>(static_cast<double>(seq.position(i) - region.start) * scale)), v);
  }
  // A flat signal gets a range of one.
  if (c.max - c.min <= 0) c.max = c.min + 1;
  return c;
}

// 1, 2 or 5 times a power of ten, giving about the wanted number of ticks.
std::int64_t tick_step(std::int64_t length) {
  // Example: a length of 10000 tries steps 1, 2, 5, 10 and so on, and stops at 2000, the first
  // step that gives at most 8 ticks (5 of them).
  std::int64_t step = 1;
  while (true) {
    for (std::int64_t m : {1, 2, 5})
      if (length / (step * m) <= kWantedTicks) return step * m;
    step *= 10;
  }
}

}  // namespace

std::string render_signal_svg(std::string_view title, const BarSequence* seq, const GenomeRegion& region,
                              const PlotFrame& f) {
  // A null seq gives an empty index range and an empty ColumnRange, so it takes the "No data"
  // reason below.
  auto [first, last] = seq ? seq->range(region.start, region.end) : std::pair<std::size_t, std::size_t>{0, 0};
  const ColumnRange columns = seq ? bin(*seq, first, last, region, f.width) : ColumnRange(f.width);
  if (columns.values == 0)
    return render_reason_svg(title, seq ? "No points in this region." : "No data for " + region.chrom + " in this file.",
                             f);
  const int top = kTitleHeight;
  std::string out = panel_open(title, f.height, f);
  // The y of value zero, with max at the top of the graph and min at its bottom.
  const double zero_y = top + (columns.max - 0.0) * f.height / (columns.max - columns.min);
  out += "<line class=\"zero\" x1=\"" + std::to_string(f.left) + "\" x2=\"" + std::to_string(f.left + f.width) +
         "\" y1=\"" + svg_number(zero_y, "%.1f") + "\" y2=\"" + svg_number(zero_y, "%.1f") + "\"/>";
  // The value labels are placed at the graph's top and bottom edges, matching the scale of the
  // polyline.
  out += svg_text(f.left - 4, top + 9, "end", svg_number(columns.max, "%.3g"), "axis");
  out += svg_text(f.left - 4, top + f.height, "end", svg_number(columns.min, "%.3g"), "axis");
  out += min_max_polyline(columns, columns.min, columns.max, f, top, "signal");
  return out + "</svg>";
}

std::string render_ruler_svg(const GenomeRegion& region, const PlotFrame& f) {
  std::string out = svg_open(f.total_width(), kRulerHeight);
  out += svg_text(f.left - 4, 24, "end", html_escape(region.chrom), "axis");
  out += "<line class=\"rule\" x1=\"" + std::to_string(f.left) + "\" x2=\"" + std::to_string(f.left + f.width) +
         "\" y1=\"8\" y2=\"8\"/>";
  const std::int64_t step = tick_step(region.length());
  // The first tick is the smallest multiple of step that is not below start. Start 1 with step
  // 2000 gives 2000.
  for (std::int64_t pos = (region.start + step - 1) / step * step; pos <= region.end; pos += step) {
    // The half pixel centres the one-pixel tick on its column.
    const double x = f.left + column_of(pos, region, f.width) + 0.5;
    out += "<line class=\"rule\" x1=\"" + svg_number(x, "%.1f") + "\" x2=\"" + svg_number(x, "%.1f") +
           "\" y1=\"8\" y2=\"14\"/>";
    out += svg_text(x, 26, "middle", std::to_string(pos), "axis");
  }
  return out + "</svg>";
}

}  // namespace track_server
