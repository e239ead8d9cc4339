// Motif logos and data plots from small hand-worked files.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "data_table.h"
#include "motif_logo.h"
#include "source_view.h"
#include "temp_folder.h"

namespace track_server_test {
namespace {

using namespace track_server;

// Per position of the logo, each letter's drawn height in pixels (the y
// scale of its 100-pixel glyph), from the SVG.
std::vector<std::map<std::string, double>> drawn_heights(const std::string& svg, std::size_t width) {
  std::vector<std::map<std::string, double>> columns(width);
  const std::regex letter(R"re(<g class="b-(.)" transform="translate\(([0-9.]+) [0-9.]+\) scale\([0-9.]+ ([0-9.]+)\)">)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), letter); it != std::sregex_iterator(); ++it) {
    // Columns are 24 pixels wide from x = 44, a letter inset by one.
    const auto column = static_cast<std::size_t>((std::stod((*it)[2]) - 45) / 24);
    if (column < width) columns[column][(*it)[1]] = std::stod((*it)[3]) * 100;
  }
  return columns;
}

TEST(MotifLogo, LetterHeightsAreFrequencyTimesInformation) {
  // Counts, a comment and a blank line; one row with a fifth number.
  MatrixRead read = parse_matrix("# A C G T\n10 0 0 0\n5\t5 0 0\n\n1 1 1 1 7\n2 0 1 1\n");
  ASSERT_TRUE(read.matrix) << read.error;
  // 40 pixels a bit. Row 1: 2 bits, all A. Row 2: 1 bit, half A half C.
  // Row 3: uniform, nothing. Row 4: 2 - 1.5 = 0.5 bits: A 0.25, G and T 0.125.
  const std::vector<std::map<std::string, double>> expected = {
      {{"a", 80}}, {{"a", 20}, {"c", 20}}, {}, {{"a", 10}, {"g", 5}, {"t", 5}}};
  auto heights = drawn_heights(render_logo_svg("m", *read.matrix), 4);
  for (std::size_t pos = 0; pos < expected.size(); ++pos) {
    EXPECT_EQ(heights[pos].size(), expected[pos].size()) << "position " << pos + 1;
    for (const auto& [letter, pixels] : expected[pos]) EXPECT_NEAR(heights[pos][letter], pixels, 0.01) << pos + 1 << letter;
  }
  // The other strand: positions reversed, A with T, C with G.
  auto rc = drawn_heights(render_logo_svg("rc", reverse_complement(*read.matrix)), 4);
  EXPECT_NEAR(rc[0]["t"], 10, 0.01);
  EXPECT_NEAR(rc[0]["c"], 5, 0.01);
  EXPECT_NEAR(rc[2]["g"], 20, 0.01);
  EXPECT_NEAR(rc[3]["t"], 80, 0.01);
}

TEST(MotifLogo, TallestLetterIsOnTop) {
  MatrixRead read = parse_matrix("1 6 3 0\n");
  ASSERT_TRUE(read.matrix);
  const std::string svg = render_logo_svg("m", *read.matrix);
  EXPECT_LT(svg.find("class=\"b-a\""), svg.find("class=\"b-g\""));
  EXPECT_LT(svg.find("class=\"b-g\""), svg.find("class=\"b-c\""));
}

TEST(MotifLogo, BadMatrixSaysWhichLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"1 2 3 4\n1 2 3\n", "line 2 needs four numbers (A C G T)"},
                        Case{"1 2 3 4\nA C G T\n", "line 2 needs four numbers (A C G T)"},
                        Case{"1 -2 3 4\n", "line 1 has a negative weight"}, Case{"0 0 0 0\n", "line 1 has no weight"},
                        Case{"# nothing\n\n", "it holds no matrix rows"}}) {
    MatrixRead read = parse_matrix(c.text);
    EXPECT_FALSE(read.matrix) << c.text;
    EXPECT_EQ(read.error, c.error) << c.text;
  }
}

TEST(MotifView, ListShowsEveryMatrixWithItsNameAndWidthOrWhyNot) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "m");
  dir.write("m/one.mat", "1 0 0 0\n0 1 0 0\n0 0 1 0\n");
  dir.write("two.mat", "1 1 1\n");
  const auto list = dir.write("set.matl", "# motifs\nm/one.mat\t3.5\n\n" + (dir.path() / "two.mat").string() +
                                              " 2\nthree.mat\n");
  SourceView view = build_motif_view(list.string(), true);
  const std::string& html = view.html;
  EXPECT_NE(html.find("one.mat <span class=\"width\">(width 3)</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("two.mat</h3>\n<p class=\"note\">Not drawn: line 1 needs four numbers (A C G T).</p>"),
            std::string::npos);
  EXPECT_NE(html.find("three.mat</h3>\n<p class=\"note\">Not drawn: the file is missing"), std::string::npos);
  EXPECT_LT(html.find("one.mat"), html.find("two.mat"));
  // Forward and reverse complement of the one good matrix.
  EXPECT_EQ(drawn_heights(html, 3).size(), 3u);
  std::size_t logos = 0;
  for (auto at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++logos;
  EXPECT_EQ(logos, 2u);
  // The list and its three matrices, the missing one too, so that the page
  // is drawn again when any appears or changes.
  EXPECT_EQ(view.files.size(), 4u);
}

TEST(DataPlot, PointsOfTheCurveAndTheHeader) {
  // Offsets against two scores; one cell without a number leaves a gap.
  DataTable table = parse_data_table("#offset\tmean\tother\r\n-2\t10\t1\r\n0\t30\tNA\r\n2\t20\t3\r\n");
  ASSERT_EQ(table.header, (std::vector<std::string>{"offset", "mean", "other"}));
  ASSERT_EQ(table.rows.size(), 3u);
  PlotFrame f{70, 400, 20, 100};
  const std::string svg = render_data_plot_svg(table, f);
  // One graph a column. x: -2..2 over 400 pixels from 70; "mean" 10..30
  // over 100 pixels from 22.
  const std::string mean = svg.substr(0, svg.find("</svg>"));
  EXPECT_NE(mean.find(">mean</text>"), std::string::npos) << mean;
  EXPECT_NE(mean.find("<polyline class=\"series\" points=\"70.0,122.0 270.0,22.0 470.0,72.0\"/>"), std::string::npos)
      << mean;
  // "other", 1..3, is two lines of one point each around its gap.
  const std::string other = svg.substr(svg.find("</svg>") + 6);
  EXPECT_NE(other.find(">other</text>"), std::string::npos) << other;
  EXPECT_NE(other.find("<polyline class=\"series\" points=\"70.0,122.0\"/><polyline class=\"series\" points=\"470.0,22.0\"/>"),
            std::string::npos)
      << other;
  EXPECT_NE(svg.find(">offset</text>"), std::string::npos);
}

TEST(DataPlot, HeaderIsFoundAndNonNumericTablesAreNotPlotted) {
  struct Case {
    const char* text;
    std::size_t header_cells;
    std::size_t rows;
    bool plotted;
  };
  for (const Case& c : {Case{"offset\tscore\n-1\t0.5\n1\t0.7\n", 2, 2, true},
                        Case{"-1\t0.5\n1\t0.7\n", 0, 2, true},
                        Case{"#id\tchr\nA\tchr1\nB\tchr2\n", 2, 2, false},
                        Case{"0\t1\n", 0, 1, false}}) {
    DataTable t = parse_data_table(c.text);
    EXPECT_EQ(t.header.size(), c.header_cells) << c.text;
    EXPECT_EQ(t.rows.size(), c.rows) << c.text;
    EXPECT_EQ(!render_data_plot_svg(t).empty(), c.plotted) << c.text;
  }
  DataTable cut = parse_data_table("1\t2\n3\t4\n5\t6\n", 2);
  EXPECT_TRUE(cut.rows_cut);
  EXPECT_EQ(cut.rows.size(), 2u);
}

}  // namespace
}  // namespace track_server_test
