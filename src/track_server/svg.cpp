/*
 * Builds the SVG strings shared by the track drawings: numbers through printf formats, the root
 * element, text, boxes, lines, and a panel's title and frame. The signal and reason panels start
 * with panel_open, add their drawing, and close with "</svg>".
 */
#include "svg.h"

#include <cstdio>

#include "text.h"

namespace track_server {

std::string svg_number(double v, const char* format) {
  char buf[32];
  // Output longer than the buffer is cut to 31 characters.
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string svg_open(int width, int height) {
  // The viewBox equals the size, so one user unit is one pixel.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\">";
}

std::string svg_text(double x, double y, const char* anchor, std::string_view escaped, const char* cls) {
  // anchor and cls are inserted as given, so they must not hold quotes.
  return "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" text-anchor=\"" + anchor +
         "\" class=\"" + cls + "\">" + std::string(escaped) + "</text>";
}

std::string svg_rect(double x, double y, double width, double height, const char* cls) {
  return "<rect class=\"" + std::string(cls) + "\" x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) +
         "\" width=\"" + svg_number(width) + "\" height=\"" + svg_number(height) + "\"/>";
}

std::string svg_line(double x1, double y1, double x2, double y2, const char* cls) {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + svg_number(x1) + "\" x2=\"" + svg_number(x2) +
         "\" y1=\"" + svg_number(y1) + "\" y2=\"" + svg_number(y2) + "\"/>";
}

double x_of(std::int64_t pos, const GenomeRegion& r, const PlotFrame& f) {
  // Example: with start 1000, length 10000, left 70 and width 800, position 6000 gives 470.0.
  return f.left + static_cast<double>(pos - r.start) * f.width / static_cast<double>(r.length());
}

std::string panel_open(std::string_view title, int graph_height, const PlotFrame& f) {
  // The panel's height adds the title band above and the gap below to the graph's height.
  std::string out = svg_open(f.total_width(), kTitleHeight + graph_height + kPanelGap);
  // The title's baseline sits inside the title band, above the frame drawn next.
  out += svg_text(f.left, 13, "start", html_escape(title), "title");
  out += "<rect class=\"frame\" x=\"" + std::to_string(f.left) + "\" y=\"" + std::to_string(kTitleHeight) +
         "\" width=\"" + std::to_string(f.width) + "\" height=\"" + std::to_string(graph_height) + "\"/>";
  return out;
}

std::string render_reason_svg(std::string_view title, std::string_view reason, const PlotFrame& f) {
  std::string out = panel_open(title, f.height, f);
  // The baseline is shifted down 4 pixels so the line of text sits near the middle of the graph
  // area.
  out += svg_text(f.left + f.width / 2.0, kTitleHeight + f.height / 2.0 + 4, "middle", html_escape(reason), "empty");
  return out + "</svg>";
}

}  // namespace track_server
