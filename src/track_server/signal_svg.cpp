#include "signal_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "text.h"

namespace track_server {

namespace {

constexpr int kTitleHeight = 18;
constexpr int kPanelGap = 8;
constexpr int kRulerHeight = 34;
constexpr int kWantedTicks = 8;

std::string number(double v, const char* format) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string svg_open(int width, int height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\">";
}

std::string text_at(double x, double y, const char* anchor, std::string_view escaped, const char* cls) {
  return "<text x=\"" + number(x, "%.1f") + "\" y=\"" + number(y, "%.1f") + "\" text-anchor=\"" + anchor +
         "\" class=\"" + cls + "\">" + std::string(escaped) + "</text>";
}

// The pixel column of a position; the region's length spread over the width.
int column_of(std::int64_t pos, const GenomeRegion& r, int width) {
  return static_cast<int>((pos - r.start) * width / r.length());
}

// The lowest and highest value of each pixel column, found in one pass over
// the points in view.
struct Columns {
  std::vector<float> lo, hi;
  std::vector<unsigned char> filled;
  float min = 0;  // zero is kept in the range so that the baseline shows
  float max = 0;
  std::size_t points = 0;
};

Columns bin(const BarSequence& seq, std::size_t first, std::size_t last, const GenomeRegion& region, int width) {
  Columns c;
  const auto w = static_cast<std::size_t>(width);
  c.lo.resize(w);
  c.hi.resize(w);
  c.filled.assign(w, 0);
  // A multiplication per point; a division would cost several times more.
  const double scale = static_cast<double>(width) / static_cast<double>(region.length());
  for (std::size_t i = first; i < last; ++i) {
    const float v = seq.value(i);
    if (!std::isfinite(v)) continue;
    auto col = std::min(w - 1, static_cast<std::size_t>(static_cast<double>(seq.position(i) - region.start) * scale));
    if (!c.filled[col]) {
      c.filled[col] = 1;
      c.lo[col] = c.hi[col] = v;
    } else {
      c.lo[col] = std::min(c.lo[col], v);
      c.hi[col] = std::max(c.hi[col], v);
    }
    c.min = std::min(c.min, v);
    c.max = std::max(c.max, v);
    ++c.points;
  }
  // A flat signal gets a range of one.
  if (c.max - c.min <= 0) c.max = c.min + 1;
  return c;
}

std::string polyline(const Columns& c, const PlotFrame& f, int top) {
  std::string points;
  const double scale = f.height / static_cast<double>(c.max - c.min);
  auto add = [&](std::size_t column, float v) {
    if (!points.empty()) points += ' ';
    points += number(f.left + static_cast<double>(column) + 0.5, "%.1f") + "," +
              number(top + (c.max - v) * scale, "%.1f");
  };
  for (std::size_t col = 0; col < c.filled.size(); ++col) {
    if (!c.filled[col]) continue;
    add(col, c.hi[col]);
    if (c.lo[col] != c.hi[col]) add(col, c.lo[col]);
  }
  return "<polyline class=\"signal\" points=\"" + points + "\"/>";
}

// 1, 2 or 5 times a power of ten, giving about the wanted number of ticks.
std::int64_t tick_step(std::int64_t length) {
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
  const int top = kTitleHeight;
  const int height = kTitleHeight + f.height + kPanelGap;
  std::string out = svg_open(f.total_width(), height);
  out += text_at(f.left, 13, "start", html_escape(title), "title");
  out += "<rect class=\"frame\" x=\"" + std::to_string(f.left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
         std::to_string(f.width) + "\" height=\"" + std::to_string(f.height) + "\"/>";

  auto [first, last] = seq ? seq->range(region.start, region.end) : std::pair<std::size_t, std::size_t>{0, 0};
  const Columns columns = seq ? bin(*seq, first, last, region, f.width) : Columns{};
  if (columns.points == 0) {
    std::string why = seq ? "No points in this region." : "No data for " + region.chrom + " in this file.";
    out += text_at(f.left + f.width / 2.0, top + f.height / 2.0 + 4, "middle", html_escape(why), "empty");
    return out + "</svg>";
  }
  const double zero_y = top + (columns.max - 0.0) * f.height / (columns.max - columns.min);
  out += "<line class=\"zero\" x1=\"" + std::to_string(f.left) + "\" x2=\"" + std::to_string(f.left + f.width) +
         "\" y1=\"" + number(zero_y, "%.1f") + "\" y2=\"" + number(zero_y, "%.1f") + "\"/>";
  out += text_at(f.left - 4, top + 9, "end", number(columns.max, "%.3g"), "axis");
  out += text_at(f.left - 4, top + f.height, "end", number(columns.min, "%.3g"), "axis");
  out += polyline(columns, f, top);
  return out + "</svg>";
}

std::string render_ruler_svg(const GenomeRegion& region, const PlotFrame& f) {
  std::string out = svg_open(f.total_width(), kRulerHeight);
  out += text_at(f.left - 4, 24, "end", html_escape(region.chrom), "axis");
  out += "<line class=\"rule\" x1=\"" + std::to_string(f.left) + "\" x2=\"" + std::to_string(f.left + f.width) +
         "\" y1=\"8\" y2=\"8\"/>";
  const std::int64_t step = tick_step(region.length());
  for (std::int64_t pos = (region.start + step - 1) / step * step; pos <= region.end; pos += step) {
    const double x = f.left + column_of(pos, region, f.width) + 0.5;
    out += "<line class=\"rule\" x1=\"" + number(x, "%.1f") + "\" x2=\"" + number(x, "%.1f") +
           "\" y1=\"8\" y2=\"14\"/>";
    out += text_at(x, 26, "middle", std::to_string(pos), "axis");
  }
  return out + "</svg>";
}

}  // namespace track_server
