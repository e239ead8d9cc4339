/*
 * Keeps the lowest and highest value added to each pixel column and draws the filled columns as
 * one SVG polyline. Each call to add needs a column below the constructor's width, and it also
 * widens the overall min and max. The polyline puts each vertex at the centre of its column, high
 * before low, so a column's spread shows as a vertical stroke.
 */
#include "column_range.h"

#include <algorithm>

namespace track_server {

ColumnRange::ColumnRange(int width)
    : lo(static_cast<std::size_t>(width)), hi(static_cast<std::size_t>(width)),
      filled(static_cast<std::size_t>(width), 0) {}

void ColumnRange::add(std::size_t col, float v) {
  if (!filled[col]) {
    filled[col] = 1;
    lo[col] = hi[col] = v;
  } else {
    lo[col] = std::min(lo[col], v);
    hi[col] = std::max(hi[col], v);
  }
  min = std::min(min, v);
  max = std::max(max, v);
  ++values;
}

std::string min_max_polyline(const ColumnRange& c, float bottom, float top_value, const PlotFrame& f, int top,
                             const char* cls) {
  std::string points;
  // Example: a height of 100 over [0, 50] gives a scale of 2, so v = 10 with top 20 lands at y =
  // 20 + 40 * 2 = 100.
  const double scale = f.height / static_cast<double>(top_value - bottom);
  auto add = [&](std::size_t column, float v) {
    if (!points.empty()) points += ' ';
    points += svg_number(f.left + static_cast<double>(column) + 0.5) + "," + svg_number(top + (top_value - v) * scale);
  };
  for (std::size_t col = 0; col < c.filled.size(); ++col) {
    if (!c.filled[col]) continue;
    add(col, c.hi[col]);
    if (c.lo[col] != c.hi[col]) add(col, c.lo[col]);
  }
  return "<polyline class=\"" + std::string(cls) + "\" points=\"" + points + "\"/>";
}

}  // namespace track_server
