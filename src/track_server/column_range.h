#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "svg.h"

namespace track_server {

// The lowest and highest value of each pixel column, gathered in one pass
// over the values in view, so that any number of them draws as one shape of
// at most two vertices per column.
struct ColumnRange {
  explicit ColumnRange(int width);

  void add(std::size_t column, float value);

  std::vector<float> lo, hi;
  std::vector<unsigned char> filled;
  float min = 0;  // zero is kept in the range so that the baseline shows
  float max = 0;
  std::size_t values = 0;
};

// The columns as one polyline over the value range [bottom, top_value],
// drawn in the graph area that begins at y = top.
std::string min_max_polyline(const ColumnRange& c, float bottom, float top_value, const PlotFrame& f, int top,
                             const char* cls);

}  // namespace track_server
