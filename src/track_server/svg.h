#pragma once
// Small pieces shared by the drawings of the pages: numbers, the SVG
// element, text, boxes and the reason a panel has nothing to draw.

#include <cstdint>
#include <string>
#include <string_view>

#include "genome_region.h"

namespace track_server {

// The drawing's geometry, shared by the panels and the ruler so that their
// positions line up.
struct PlotFrame {
  int left = 70;     // room for the value axis
  int width = 800;   // pixel columns of the graph
  int right = 20;
  int height = 70;   // graph height of a signal panel
  int total_width() const { return left + width + right; }
};

inline constexpr int kTitleHeight = 18;
inline constexpr int kPanelGap = 8;

std::string svg_number(double v, const char* format = "%.1f");
std::string svg_open(int width, int height);
// escaped: text already HTML-escaped.
std::string svg_text(double x, double y, const char* anchor, std::string_view escaped, const char* cls);
std::string svg_rect(double x, double y, double width, double height, const char* cls);
std::string svg_line(double x1, double y1, double x2, double y2, const char* cls);

// The x of a 1-based position's left edge in a frame showing the region,
// not clamped.
double x_of(std::int64_t pos, const GenomeRegion& r, const PlotFrame& f);

// A track's panel whose graph area holds only a sentence (no file, no data
// for the sequence, ...).
std::string render_reason_svg(std::string_view title, std::string_view reason, const PlotFrame& frame = {});

// Title and frame of a panel with a graph of the given height; the caller
// adds the drawing and "</svg>".
std::string panel_open(std::string_view title, int graph_height, const PlotFrame& frame);

}  // namespace track_server
