/*
 * Reads motif matrices given as text rows of A, C, G and T weights, turns each row into letter
 * heights in bits and draws them as an SVG sequence logo. parse_matrix walks the lines with
 * for_each_line, passing over blank and header lines and reading each other line with read_row; a
 * bad row becomes the error text, prefixed by its line number. render_logo_svg gets its heights
 * from letter_heights and stacks a glyph path per base in each column, with the shared svg helpers
 * drawing the caption, the axis and the position numbers.
 */
#include "motif_logo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "svg.h"
#include "text.h"
#include "text_lines.h"

namespace track_server {

namespace {

// One bit is 40 px, so the full graph of kMaxBits is 80 px tall.
constexpr int kPixelsPerBit = 40;
constexpr int kColumnWidth = 24;
constexpr int kAxisWidth = 44;
constexpr int kLogoTop = 22;
constexpr int kLogoBottom = 22;  // position numbers
// The most information a position of four letters can hold, log2 4; it is both the start of the
// information sum and the top of the axis.
constexpr double kMaxBits = 2;

// Each letter drawn in a 100 × 100 box; scaled to its column and height.
constexpr std::array<const char*, 4> kGlyphs = {
    R"(<path fill-rule="evenodd" d="M0 100L38 0H62L100 100H77L68 76H32L23 100ZM39 57H61L50 26Z"/>)",
    R"(<path d="M95 30A48 50 0 1 0 95 70L76 61A27 30 0 1 1 76 39Z"/>)",
    R"(<path d="M95 30A48 50 0 1 0 95 70L76 61A27 30 0 1 1 76 39Z"/><path d="M58 52H97V88H80V66H58Z"/>)",
    R"(<path d="M0 0H100V20H61V100H39V20H0Z"/>)"};
// Same A, C, G, T order as kGlyphs and BaseWeights, so one base index picks the glyph, the class
// and the weight.
constexpr std::array<const char*, 4> kLetterClass = {"b-a", "b-c", "b-g", "b-t"};

// A line that is empty or only blanks, or whose first non-blank character is "#" or ">", holds no
// row.
bool skipped(std::string_view line) {
  auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#' || line[first] == '>';
}

// The first four numbers of a line, or why not.
std::string read_row(std::string_view line, BaseWeights& row) {
  std::string text(line);  // strtod needs a terminated string
  const char* at = text.c_str();
  for (double& w : row) {
    char* end = nullptr;
    // strtod skips leading blanks and tabs, so columns may be split by either; "0.2 0.3 x 0.5"
    // stops at "x" with end == at, and "inf" or "nan" parse but fail isfinite.
    w = std::strtod(at, &end);
    if (end == at || !std::isfinite(w)) return "needs four numbers (A C G T)";
    if (w < 0) return "has a negative weight";
    at = end;
  }
  // Negatives are already refused, so a sum of zero means all four are zero; letter_heights
  // divides by this sum.
  if (row[0] + row[1] + row[2] + row[3] <= 0) return "has no weight";
  return {};
}

}  // namespace

MatrixRead parse_matrix(std::string_view text) {
  MotifMatrix m;
  std::string error;
  for_each_line(text, [&](std::string_view line, std::size_t number) {
    if (skipped(line)) return true;
    BaseWeights row{};
    if (std::string why = read_row(line, row); !why.empty()) {
      error = "line " + std::to_string(number) + " " + why;
      return false;
    }
    m.rows.push_back(row);
    return true;
  });
  // The error is checked first, so a file with a bad row reports that row rather than "it holds no
  // matrix rows".
  if (!error.empty()) return {std::nullopt, error};
  if (m.rows.empty()) return {std::nullopt, "it holds no matrix rows"};
  return {std::move(m), {}};
}

MotifMatrix reverse_complement(const MotifMatrix& m) {
  MotifMatrix rc;
  // Reversing the positions and swapping A with T and C with G: the last row {A 5, C 1, G 0, T 2}
  // becomes the first row {A 2, C 0, G 1, T 5}.
  for (auto row = m.rows.rbegin(); row != m.rows.rend(); ++row) rc.rows.push_back({(*row)[3], (*row)[2], (*row)[1], (*row)[0]});
  return rc;
}

std::vector<BaseWeights> letter_heights(const MotifMatrix& m) {
  std::vector<BaseWeights> heights;
  for (const BaseWeights& row : m.rows) {
    const double total = row[0] + row[1] + row[2] + row[3];
    // Information is 2 plus the sum of f log2 f; zero weights are skipped, since log2 0 is
    // undefined. A row {1,1,1,1} has f 0.25 each, 4 × 0.25 × -2 = -2, so 0 bits; a row {4,0,0,0}
    // keeps all 2 bits.
    double information = kMaxBits;
    for (double w : row)
      if (w > 0) information += (w / total) * std::log2(w / total);
    information = std::max(0.0, information);  // rounding near a uniform row
    BaseWeights h{};
    // Each height is the base's frequency times the information, so the four heights add up to the
    // position's information.
    for (std::size_t b = 0; b < 4; ++b) h[b] = row[b] / total * information;
    heights.push_back(h);
  }
  return heights;
}

std::string render_logo_svg(std::string_view caption, const MotifMatrix& m) {
  const auto heights = letter_heights(m);
  const int graph = static_cast<int>(kMaxBits * kPixelsPerBit);
  // Room for the caption too, so a narrow matrix does not cut it.
  const int width = kAxisWidth + std::max(static_cast<int>(heights.size()) * kColumnWidth,
                                          static_cast<int>(caption.size()) * 7) + 8;
  // The canvas height is 22 + 80 + 22 = 124 px: caption above, graph, position numbers below.
  std::string out = svg_open(width, kLogoTop + graph + kLogoBottom);
  out += svg_text(kAxisWidth, 14, "start", html_escape(caption), "title");
  // The y of zero bits; SVG y grows downward, so each letter is drawn by moving bottom up by its
  // height.
  const double base = kLogoTop + graph;
  out += svg_line(kAxisWidth - 4, kLogoTop, kAxisWidth - 4, base, "rule");
  out += svg_text(kAxisWidth - 7, kLogoTop + 8, "end", "2 bits", "axis");
  out += svg_text(kAxisWidth - 7, base, "end", "0", "axis");
  for (std::size_t pos = 0; pos < heights.size(); ++pos) {
    const double x = kAxisWidth + static_cast<double>(pos * kColumnWidth);
    // Bases sorted by ascending height, stable so equal heights keep A, C, G, T order; the
    // smallest is drawn first at the bottom and the tallest ends on top.
    std::array<std::size_t, 4> order = {0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return heights[pos][a] < heights[pos][b]; });
    double bottom = base;
    for (std::size_t b : order) {
      const double h = heights[pos][b] * kPixelsPerBit;
      // Letters under 0.01 px are left out, so a zero weight adds no empty group.
      if (h < 0.01) continue;
      bottom -= h;
      // The 100-unit glyph box is scaled to 22 px wide, 1 px in from each column edge, and to h px
      // tall; a letter of 1 bit is 40 px, so its y scale is 0.4000.
      out += "<g class=\"" + std::string(kLetterClass[b]) + "\" transform=\"translate(" + svg_number(x + 1, "%.2f") +
             " " + svg_number(bottom, "%.2f") + ") scale(" + svg_number((kColumnWidth - 2) / 100.0, "%.2f") + " " +
             svg_number(h / 100.0, "%.4f") + ")\">" + kGlyphs[b] + "</g>";
    }
    // Positions are numbered from 1, centred under each column in the bottom margin.
    out += svg_text(x + kColumnWidth / 2.0, base + 14, "middle", std::to_string(pos + 1), "axis");
  }
  return out + "</svg>";
}

}  // namespace track_server
