#pragma once

#include <string>
#include <string_view>

#include "bar_file.h"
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

// One panel: the track's title, its value axis and the signal of the
// region as one polyline, with the lowest and highest value of each pixel
// column, so any number of points draws as one shape of at most two vertices
// per column. Points outside the region are not drawn. seq may be null (the
// file has no such sequence).
std::string render_signal_svg(std::string_view title, const BarSequence* seq, const GenomeRegion& region,
                              const PlotFrame& frame = {});

// A position ruler of the region with round tick marks.
std::string render_ruler_svg(const GenomeRegion& region, const PlotFrame& frame = {});

}  // namespace track_server
