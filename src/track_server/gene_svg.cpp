/*
 * Draws a region's genes as an SVG panel. Each strand gets its own band of rows, and exons are
 * boxes whose coding parts are taller than their untranslated parts. When there are too many genes
 * or rows, a density histogram is drawn instead. place fixes each gene's pixel box and the side of
 * its name; stack packs the genes into rows by their extent, name included; draw_gene writes each
 * one. render_gene_svg chooses between the two drawings and puts the minus strand below the plus
 * strand.
 */
#include "gene_svg.h"

#include <algorithm>
#include <vector>

#include "text.h"

namespace track_server {

namespace {

constexpr int kRowHeight = 18;
constexpr double kCodingHeight = 10;
constexpr double kUtrHeight = 5;
constexpr double kCharWidth = 6.2;  // a name's width in the page's 11px font, near enough for packing
constexpr double kNameGap = 3;
constexpr int kDensityHeight = 50;

struct Placed {
  const Gene* gene;
  double x0, x1;     // the gene's box, clamped to the frame
  double name_x;     // where the name begins (left of it when anchored at its end)
  bool name_right;   // the name follows the gene, else it precedes it
  bool named;
  int row = 0;
};

// A gene's horizontal extent and where its name goes: after the gene when
// it fits in the frame, else before, else left out.
Placed place(const Gene* g, const GenomeRegion& r, const PlotFrame& f) {
  const double left = f.left;
  const double right = f.left + f.width;
  // Adding 1 turns the file's 0-based positions into the 1-based coordinates the region uses; both
  // ends are clamped into the frame.
  Placed p{g, std::clamp(x_of(g->start + 1, r, f), left, right), std::clamp(x_of(g->end + 1, r, f), left, right), 0,
           true, true};
  // A gene narrower than a pixel is still drawn one pixel wide.
  p.x1 = std::max(p.x1, p.x0 + 1);
  const double width = static_cast<double>(g->name.size()) * kCharWidth;
  // Example: right edge 870, x1 800 and a 10-character name (62 px) fit, since 800 + 3 + 62 = 865
  // <= 870.
  if (p.x1 + kNameGap + width <= right) {
    p.name_x = p.x1 + kNameGap;
  } else if (p.x0 - kNameGap - width >= left) {
    p.name_x = p.x0 - kNameGap;
    p.name_right = false;
  } else {
    p.named = false;
  }
  return p;
}

double extent_left(const Placed& p) {
  // The extent covers the name on whichever side it is drawn, so names never overlap in the
  // packing.
  return p.named && !p.name_right ? p.name_x - static_cast<double>(p.gene->name.size()) * kCharWidth : p.x0;
}
double extent_right(const Placed& p) {
  return p.named && p.name_right ? p.name_x + static_cast<double>(p.gene->name.size()) * kCharWidth : p.x1;
}

// First-fit rows: a gene goes to the first row whose last extent ends
// before it begins. False when a gene finds no row.
bool stack(std::vector<Placed>& genes, int max_rows, int& rows) {
  std::vector<double> row_end;
  // Sorting by left extent lets first-fit pack greedily from left to right. The caller draws the
  // genes in this new order.
  std::sort(genes.begin(), genes.end(), [](const Placed& a, const Placed& b) { return extent_left(a) < extent_left(b); });
  for (Placed& p : genes) {
    // A row fits when its last extent ends more than 2 px before this gene's extent begins.
    auto row = std::find_if(row_end.begin(), row_end.end(), [&](double end) { return end + 2 < extent_left(p); });
    if (row == row_end.end()) {
      // A full set of rows makes the caller fall back to the density view.
      if (static_cast<int>(row_end.size()) == max_rows) return false;
      row = row_end.insert(row_end.end(), 0.0);
    }
    *row = extent_right(p);
    p.row = static_cast<int>(row - row_end.begin());
  }
  rows = static_cast<int>(row_end.size());
  return true;
}

void draw_piece(std::string& out, std::int64_t from, std::int64_t to, double height, double mid, const char* cls,
                const GenomeRegion& r, const PlotFrame& f) {
  // The piece is 0-based half-open and the region 1-based inclusive. For the region 101..200, [50,
  // 100) ends at or before 100 and [200, 210) starts at 200, so both are skipped.
  if (to <= from || to <= r.start - 1 || from >= r.end) return;  // empty, or wholly outside the view
  const double x0 = std::clamp(x_of(from + 1, r, f), double(f.left), double(f.left + f.width));
  const double x1 = std::clamp(x_of(to + 1, r, f), double(f.left), double(f.left + f.width));
  // Every visible piece is at least one pixel wide.
  out += svg_rect(x0, mid - height / 2, std::max(x1 - x0, 1.0), height, cls);
}

void draw_gene(std::string& out, const Placed& p, double mid, const GenomeRegion& r, const PlotFrame& f) {
  const Gene& g = *p.gene;
  out += "<g class=\"gene\"><title>" + html_escape(g.name) + " " + html_escape(r.chrom) + ":" +
         std::to_string(g.start + 1) + "-" + std::to_string(g.end) + " (" + std::string(1, g.strand) + ")</title>";
  out += svg_line(p.x0, mid, p.x1, mid, "intron");
  for (auto [from, to] : g.exons) {
    // Each exon is cut around the coding bounds, and empty pieces are dropped. The exon [100, 200)
    // with thick [150, 180) gives UTR [100, 150), CDS [150, 180) and UTR [180, 200). With
    // thick_start equal to thick_end, only the two UTR pieces are drawn.
    draw_piece(out, from, std::min(to, g.thick_start), kUtrHeight, mid, "utr", r, f);
    draw_piece(out, std::max(from, g.thick_start), std::min(to, g.thick_end), kCodingHeight, mid, "cds", r, f);
    draw_piece(out, std::max(from, g.thick_end), to, kUtrHeight, mid, "utr", r, f);
  }
  if (p.named) out += svg_text(p.name_x, mid + 4, p.name_right ? "start" : "end", html_escape(g.name), "gene-name");
  out += "</g>";
}

// How many genes cover each pixel column, as bars.
std::string density(std::string_view title, const std::vector<const Gene*>& genes, const GenomeRegion& r,
                    const PlotFrame& f) {
  const auto width = static_cast<std::size_t>(f.width);
  // A difference array: +1 at a gene's first column and -1 just after its last, so a running sum
  // counts coverage. A gene over columns 3..5 adds at 3 and subtracts at 6.
  std::vector<int> change(width + 1, 0);
  for (const Gene* g : genes) {
    auto col = [&](std::int64_t pos) {
      // Clamping to width - 1 keeps the index + 1 inside the width + 1 entries.
      return static_cast<std::size_t>(std::clamp(x_of(pos, r, f) - f.left, 0.0, double(f.width - 1)));
    };
    ++change[col(g->start + 1)];
    --change[col(g->end) + 1];
  }
  std::vector<int> count(width);
  // most starts at 1 so the bar height never divides by zero.
  int running = 0, most = 1;
  for (std::size_t c = 0; c < width; ++c) most = std::max(most, count[c] = running += change[c]);

  std::string out = panel_open(std::string(title) + " (" + std::to_string(genes.size()) + " genes, shown as density)",
                               kDensityHeight, f);
  const double bottom = kTitleHeight + kDensityHeight;
  std::string path;
  for (std::size_t c = 0; c < width; ++c) {
    if (count[c] == 0) continue;
    // The busiest column fills the panel: count 3 with most 6 on a height of 50 gives 25.
    const double h = count[c] * double(kDensityHeight) / most;
    // Each bar moves to the baseline, rises h, steps 1 px right, falls back and closes.
    path += "M" + svg_number(f.left + double(c)) + " " + svg_number(bottom) + "v-" + svg_number(h) + "h1v" +
            svg_number(h) + "z";
  }
  out += "<path class=\"density\" d=\"" + path + "\"/>";
  out += svg_text(f.left - 4, kTitleHeight + 9, "end", std::to_string(most), "axis");
  out += svg_text(f.left - 4, bottom, "end", "0", "axis");
  return out + "</svg>";
}

}  // namespace

std::string render_gene_svg(std::string_view title, const GeneSet& set, const GenomeRegion& region,
                            const PlotFrame& f, const GeneLayout& layout) {
  const std::vector<const Gene*> genes = set.in(region);
  if (genes.empty()) return render_reason_svg(title, "No genes in this region.", f);
  // Past max_genes, no packing is tried.
  if (static_cast<int>(genes.size()) > layout.max_genes) return density(title, genes, region, f);

  std::vector<Placed> plus, minus;
  // Any strand other than '-', '.' included, is drawn with the plus genes.
  for (const Gene* g : genes) (g->strand == '-' ? minus : plus).push_back(place(g, region, f));
  int plus_rows = 0, minus_rows = 0;
  // If either strand overflows its rows, the whole panel becomes density.
  if (!stack(plus, layout.rows_per_strand, plus_rows) || !stack(minus, layout.rows_per_strand, minus_rows))
    return density(title, genes, region, f);

  // Example: 3 plus rows and 2 minus rows give 5 * 18 + 4 = 94.
  const int height = (plus_rows + minus_rows) * kRowHeight + 4;
  std::string out = panel_open(title, height, f);
  const double top = kTitleHeight + 2;
  const double minus_top = top + plus_rows * kRowHeight;
  if (plus_rows > 0) out += svg_text(f.left - 4, top + kRowHeight / 2.0 + 4, "end", "+", "axis");
  if (minus_rows > 0) {
    out += svg_text(f.left - 4, minus_top + kRowHeight / 2.0 + 4, "end", "&#8722;", "axis");
    // The rule is drawn only when both strands have rows.
    if (plus_rows > 0) out += svg_line(f.left, minus_top, f.left + f.width, minus_top, "strand-rule");
  }
  // Each gene is centred vertically in its row.
  for (const Placed& p : plus) draw_gene(out, p, top + p.row * kRowHeight + kRowHeight / 2.0, region, f);
  for (const Placed& p : minus) draw_gene(out, p, minus_top + p.row * kRowHeight + kRowHeight / 2.0, region, f);
  return out + "</svg>";
}

}  // namespace track_server
