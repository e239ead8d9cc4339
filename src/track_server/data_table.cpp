/*
 * Parses tab-delimited text into a DataTable and draws its numeric columns as SVG line plots.
 * parse_data_table splits lines with cells_of and takes a header from a leading "#" line or from
 * the number test in number_in. render_data_plot_svg requires the first column to be numeric in
 * every row, then passes each other column that holds a number to series_svg. series_svg draws one
 * framed graph with its own y range and breaks the line at each cell without a number.
 */
#include "data_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "text.h"
#include "text_lines.h"

namespace track_server {

namespace {

constexpr std::size_t kMaxSeries = 8;
constexpr int kPlotTop = 22;
constexpr int kPlotBottom = 34;  // axis numbers and name

// Every tab starts a new cell, so "a\t\tb" gives three cells with an empty middle one. Any line,
// even an empty one, yields at least one cell, which is why lines[0][0] can be read without a
// check.
std::vector<std::string> cells_of(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  while (true) {
    std::size_t tab = line.find('\t', at);
    cells.emplace_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return cells;
    at = tab + 1;
  }
}

// Blanks may surround the number, but anything else rejects the cell: "12 x" has no number. strtod
// accepts "inf" and "nan", and the isfinite test rejects them.
std::optional<double> number_in(const std::string& cell) {
  std::size_t first = cell.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(cell.c_str() + first, &end);
  if (end == cell.c_str() + first || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return v;
}

struct Range {
  // Starting at +inf and -inf makes the first add set both ends.
  double lo = INFINITY, hi = -INFINITY;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // A range with one value, or none, has span 1, so divisions never use zero. With every y equal
  // to 5, every point maps to the top edge.
  double span() const { return hi > lo ? hi - lo : 1; }
};

}  // namespace

DataTable parse_data_table(std::string_view text, std::size_t max_rows) {
  DataTable t;
  std::vector<std::vector<std::string>> lines;
  for_each_line(text, [&](std::string_view line, std::size_t) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    // Only a "#" line that comes before any data line can be the header; later "#" lines are kept
    // as data rows.
    if (lines.empty() && t.header.empty() && line.front() == '#') {
      t.header = cells_of(line.substr(1));
      return true;
    }
    // One line more than max_rows is kept on purpose, because it may still be moved to the header
    // below. Parsing stops at the line after it.
    if (lines.size() > max_rows) {
      t.rows_cut = true;
      return false;
    }
    lines.push_back(cells_of(line));
    return true;
  });
  // The header is guessed only when the first cell of the first line is not a number and that of
  // the second line is.
  if (t.header.empty() && lines.size() >= 2 && !number_in(lines[0][0]) && number_in(lines[1][0])) {
    t.header = std::move(lines.front());
    lines.erase(lines.begin());
  }
  // With max_rows 2000 and 2001 lines kept and no header taken, the last line is dropped here and
  // the cut is recorded.
  if (lines.size() > max_rows) {
    lines.resize(max_rows);
    t.rows_cut = true;
  }
  t.rows = std::move(lines);
  return t;
}

namespace {

std::string series_svg(const std::string& name, const std::vector<double>& xs, const Range& x_range,
                       const std::vector<std::optional<double>>& ys, const std::string& x_name, const PlotFrame& f) {
  Range y_range;
  for (const auto& y : ys)
    if (y) y_range.add(*y);
  const double bottom = kPlotTop + f.height;
  // The image height is the title band, then the plot area, then the band that holds the axis
  // numbers and the x name.
  std::string out = svg_open(f.total_width(), kPlotTop + f.height + kPlotBottom);
  out += svg_text(f.left, 14, "start", html_escape(name), "title");
  out += svg_rect(f.left, kPlotTop, f.width, f.height, "frame");
  out += svg_text(f.left - 4, kPlotTop + 9, "end", svg_number(y_range.hi, "%.4g"), "axis");
  out += svg_text(f.left - 4, bottom, "end", svg_number(y_range.lo, "%.4g"), "axis");
  out += svg_text(f.left, bottom + 14, "middle", svg_number(x_range.lo, "%.4g"), "axis");
  out += svg_text(f.left + f.width, bottom + 14, "middle", svg_number(x_range.hi, "%.4g"), "axis");
  out += svg_text(f.left + f.width / 2.0, bottom + 28, "middle", html_escape(x_name), "axis");
  if (y_range.lo < 0 && y_range.hi > 0) {
    // Example: hi 10, lo -10 and height 160 give span 20, so the zero line sits at 22 + 10 / 20 *
    // 160 = 102.
    const double zero = kPlotTop + y_range.hi / y_range.span() * f.height;
    out += svg_line(f.left, zero, f.left + f.width, zero, "zero");
  }
  // A gap ends one polyline and the next number begins another.
  std::string points;
  auto flush = [&] {
    if (!points.empty()) out += "<polyline class=\"series\" points=\"" + points + "\"/>";
    points.clear();
  };
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (!ys[i]) {
      flush();
      continue;
    }
    if (!points.empty()) points += ' ';
    // Example: x in [0, 100] on a width of 800 puts x = 25 at f.left + 200. The y axis is flipped,
    // so y_range.hi maps to kPlotTop.
    points += svg_number(f.left + (xs[i] - x_range.lo) / x_range.span() * f.width) + "," +
              svg_number(kPlotTop + (y_range.hi - *ys[i]) / y_range.span() * f.height);
  }
  flush();
  return out + "</svg>\n";
}

}  // namespace

std::string render_data_plot_svg(const DataTable& t, const PlotFrame& f) {
  if (t.rows.size() < 2) return {};
  std::vector<double> xs;
  Range x_range;
  for (const auto& row : t.rows) {
    auto x = number_in(row[0]);
    // A single row whose first cell is not a number means no plot at all, not a plot that skips
    // that row.
    if (!x) return {};
    xs.push_back(*x);
    x_range.add(*x);
  }
  std::size_t columns = 0;
  // The widest row sets the column count; a shorter row gives no value for the columns it lacks.
  for (const auto& row : t.rows) columns = std::max(columns, row.size());
  auto name_of = [&](std::size_t c) {
    return c < t.header.size() && !t.header[c].empty() ? t.header[c] : "column " + std::to_string(c + 1);
  };
  std::string out;
  std::size_t drawn = 0;
  // Column 0 is the x axis. A column with no number anywhere is skipped and does not count toward
  // kMaxSeries.
  for (std::size_t c = 1; c < columns && drawn < kMaxSeries; ++c) {
    std::vector<std::optional<double>> ys;
    for (const auto& row : t.rows) ys.push_back(c < row.size() ? number_in(row[c]) : std::nullopt);
    if (std::none_of(ys.begin(), ys.end(), [](const auto& y) { return y.has_value(); })) continue;
    out += series_svg(name_of(c), xs, x_range, ys, name_of(0), f);
    ++drawn;
  }
  return out;
}

}  // namespace track_server
