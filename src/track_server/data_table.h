#pragma once
// A tab-delimited result table: its rows, and a line plot of its numeric
// columns against the first when the first is numeric (a curve such as the
// mean conservation at each offset around sites).

#include <string>
#include <string_view>
#include <vector>

#include "svg.h"

namespace track_server {

struct DataTable {
  std::vector<std::string> header;  // empty when the file has none
  std::vector<std::vector<std::string>> rows;
  bool rows_cut = false;            // more rows than kept
};

inline constexpr std::size_t kMaxDataRows = 2000;

// A first line that begins with "#", or whose first cell is not a number
// while the next line's is, is the header. Blank lines are passed over.
DataTable parse_data_table(std::string_view text, std::size_t max_rows = kMaxDataRows);

// Empty when there is nothing to plot: fewer than two rows, or a first
// column that is not numeric in every row. Each other column with numbers
// (at most eight) is a line in a graph of its own, with its own value axis,
// so that a column of counts does not flatten a curve of scores; cells
// without a number leave a gap.
inline constexpr PlotFrame kDataPlotFrame{70, 800, 20, 160};
std::string render_data_plot_svg(const DataTable& table, const PlotFrame& frame = kDataPlotFrame);

}  // namespace track_server
