#pragma once

#include <string>
#include <string_view>

#include "bar_file.h"
#include "genome_region.h"
#include "svg.h"

namespace track_server {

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
