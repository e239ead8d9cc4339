// The graph of a signal, its ruler and the regions of the page's links.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "bar_writer.h"
#include "genome_region.h"
#include "signal_svg.h"

namespace track_server_test {
namespace {

using namespace track_server;

// A signal of one sequence chr1, kept alive for the test's run.
BarSequence sequence(const std::vector<BarPoint>& points) {
  // Each call appends its parsed signal to this static vector, which lasts until the process
  // exits, so a signal from an earlier call is not destroyed by a later one.
  static std::vector<BarSignal> kept;
  BarSpec spec;
  spec.sequences = {{"chr1", points, {}}};
  // The spec is written by bar_bytes and read back by parse_bar, and the optional signal is
  // dereferenced without a check.
  kept.push_back(*parse_bar(bar_bytes(spec)).signal);
  return kept.back().sequences.front();
}

// Returns only the points attribute of the first signal polyline, or "(none)" so that a failed
// match shows up as a readable mismatch.
std::string polyline_points(const std::string& svg) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex(R"(<polyline class="signal" points="([^"]*)\")"))) return "(none)";
  return m[1];
}

// Only the width is set; every other frame setting keeps its default.
PlotFrame hundred_columns() {
  PlotFrame f;
  f.width = 100;
  return f;
}

TEST(SignalGraph, TinySignalHasItsPointsAndAxisRangeAndNothingOutsideTheRegion) {
  // 100 and 201 lie just outside the region; the 99 must not stretch the axis.
  BarSequence s = sequence({{100, 5}, {101, 2}, {150, -1}, {200, 4}, {201, 99}});
  // The region 101-200 is 100 bases over 100 columns, one base a column, so base 101 sits at x
  // 70.5, 150 at 119.5 and 200 at 169.5. The angle brackets in the title are there for the
  // escaping check below.
  std::string svg = render_signal_svg("H3K4 <me3>", &s, {"chr1", 101, 200}, hundred_columns());
  // Value range -1..4 over 70 pixels from y=18: 14 pixels per unit.
  EXPECT_EQ(polyline_points(svg), "70.5,46.0 119.5,88.0 169.5,18.0");
  EXPECT_NE(svg.find(">4</text>"), std::string::npos);
  EXPECT_NE(svg.find(">-1</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">99</text>"), std::string::npos);
  EXPECT_NE(svg.find("H3K4 &lt;me3&gt;"), std::string::npos);
}

TEST(SignalGraph, ManyPointsDrawAsAtMostTwoVerticesPerColumn) {
  std::vector<BarPoint> points;
  // p % 7 - 3 cycles through -3..3, and each column covers 1000 bases, so every column sees the
  // whole range.
  for (std::int32_t p = 1; p <= 100000; ++p) points.push_back({p, static_cast<float>(p % 7) - 3});
  BarSequence s = sequence(points);
  std::string svg = render_signal_svg("t", &s, {"chr1", 1, 100000}, hundred_columns());
  std::string pts = polyline_points(svg);
  // A point list with n vertices has n - 1 spaces, so 200 vertices means two for each of the 100
  // columns.
  EXPECT_EQ(std::count(pts.begin(), pts.end(), ' ') + 1, 200);
  // Every column spans the whole range -3..3 (plus the zero kept in view).
  EXPECT_NE(pts.find("70.5,18.0 70.5,88.0"), std::string::npos) << pts.substr(0, 80);
}

TEST(SignalGraph, SaysWhyNothingIsDrawn) {
  BarSequence s = sequence({{5, 1}});
  EXPECT_NE(render_signal_svg("t", &s, {"chr1", 10, 20}).find("No points in this region."), std::string::npos);
  // A null sequence is how the caller reports a chromosome that the file lacks; the message names
  // the chromosome.
  EXPECT_NE(render_signal_svg("t", nullptr, {"chr9", 10, 20}).find("No data for chr9 in this file."),
            std::string::npos);
  EXPECT_EQ(render_signal_svg("t", nullptr, {"chr9", 10, 20}).find("<polyline"), std::string::npos);
}

TEST(SignalGraph, RulerHasRoundTicksInsideTheRegion) {
  // Only multiples of 500 inside 1001-4000 may be labelled, so 1000 and 4500 must be absent.
  std::string svg = render_ruler_svg({"chr2", 1001, 4000}, hundred_columns());
  for (const char* tick : {">1500<", ">2000<", ">4000<", ">chr2<"}) EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  EXPECT_EQ(svg.find(">1000<"), std::string::npos);
  EXPECT_EQ(svg.find(">4500<"), std::string::npos);
}

TEST(Navigation, LinksGiveTheExpectedRegionsClampedAtPositionOne) {
  struct Case {
    const char* from;
    // Each navigation function takes a region and returns the new one.
    GenomeRegion (*move)(const GenomeRegion&);
    const char* to;
  };
  // Traced: pan moves by half the width (3000 to 1500, 1000 to 500), zoom_in keeps the middle
  // third and zoom_out triples. A move below position 1 is clamped there with the width kept, so
  // 1001-4000 zoomed out becomes 1-9000. A five-base region and one ending at the int32 maximum
  // stay as they are.
  const std::vector<Case> cases = {
      {"chr1:1001-4000", zoom_in, "chr1:2001-3000"},  {"chr1:1001-4000", zoom_out, "chr1:1-9000"},
      {"chr1:1001-4000", pan_left, "chr1:1-3000"},    {"chr1:1001-4000", pan_right, "chr1:2501-5500"},
      {"chr1:5001-6000", zoom_in, "chr1:5334-5666"},  {"chr1:5001-6000", pan_left, "chr1:4501-5500"},
      {"chr1:20001-30000", zoom_out, "chr1:10001-40000"}, {"chr1:1-5", zoom_in, "chr1:1-5"},
      {"chr1:1-2147483647", pan_right, "chr1:1-2147483647"},
  };
  for (const auto& c : cases) {
    auto from = parse_region(c.from);
    ASSERT_TRUE(from) << c.from;
    // Compares the formatted text, so the result is checked in the same notation the link uses.
    EXPECT_EQ(format_region(c.move(*from)), c.to) << c.from;
  }
}

TEST(Navigation, RegionBoxTakesSeparatorsAndRefusesNonsense) {
  // Thousands separators are dropped and spaces around the name, colon and dash are allowed.
  EXPECT_EQ(parse_region("chr1:1,000-5,000"), (GenomeRegion{"chr1", 1000, 5000}));
  EXPECT_EQ(parse_region("  chrX : 5 - 10 "), (GenomeRegion{"chrX", 5, 10}));
  // Refused, in order: no range, no name, start 0, start after end, a letter, one position only,
  // an end past the int32 range, and empty text.
  for (const char* bad : {"chr1", ":1-5", "chr1:0-5", "chr1:10-5", "chr1:a-5", "chr1:5", "chr1:1-99999999999", ""})
    EXPECT_FALSE(parse_region(bad)) << bad;
}

}  // namespace
}  // namespace track_server_test
