// Gene, conservation and nucleotide tracks drawn from small hand-made files.
#include <gtest/gtest.h>

#include <regex>

#include "base_tracks.h"
#include "gene_svg.h"
#include "temp_folder.h"

namespace track_server_test {
namespace {

using namespace track_server;

// Two overlapping transcripts on "+" (one non-coding) and one on "-".
constexpr const char* kGenes =
    "track name=genes\n"
    "chr1\t100\t400\tGA\t0\t+\t150\t350\t0\t2\t100,100,\t0,200,\n"
    "chr1\t200\t500\tGC\t0\t-\t250\t450\t0\t1\t300,\t0,\n"
    "chr1\t300\t600\tGB\t0\t+\t300\t300\t0\t1\t300,\t0,\n"
    "chr2\t10\t20\tGX\t0\t+\t10\t20\t0\t1\t10,\t0,\n";

GeneSet genes(const char* text) {
  GeneRead read = parse_gene_file(text);
  EXPECT_TRUE(read.error.empty()) << read.error;
  return read.genes.value_or(GeneSet{});
}

// The drawing of one gene: everything in its group.
std::string gene_group(const std::string& svg, const std::string& name) {
  auto at = svg.find("<g class=\"gene\"><title>" + name + " ");
  if (at == std::string::npos) return "(no " + name + ")";
  return svg.substr(at, svg.find("</g>", at) - at);
}

TEST(GeneTrack, OverlappingGenesStackOnTheirStrandAtTwoZoomLevels) {
  const GeneSet set = genes(kGenes);
  // chr1:1-1000 over 800 columns from x = 70: 0.8 pixels a base. Rows are
  // 18 pixels from y = 20: "+" row 0 centred at 29, row 1 at 47, then the
  // "-" row 0 at 65.
  std::string wide = render_gene_svg("genes", set, {"chr1", 1, 1000});
  const std::string ga = gene_group(wide, "GA");
  for (const char* box : {
           R"(<rect class="utr" x="150.0" y="26.5" width="40.0" height="5.0"/>)",   // 100-150, 5' UTR
           R"(<rect class="cds" x="190.0" y="24.0" width="40.0" height="10.0"/>)",  // 150-200
           R"(<rect class="cds" x="310.0" y="24.0" width="40.0" height="10.0"/>)",  // 300-350
           R"(<rect class="utr" x="350.0" y="26.5" width="40.0" height="5.0"/>)",   // 350-400, 3' UTR
           R"(<line class="intron" x1="150.0" x2="390.0" y1="29.0" y2="29.0"/>)",
           R"(x="393.0" y="33.0" text-anchor="start" class="gene-name">GA</text>)"})
    EXPECT_NE(ga.find(box), std::string::npos) << box << "\n" << ga;
  // GB overlaps GA's name, so it takes the second row; non-coding, it is thin all along.
  EXPECT_NE(gene_group(wide, "GB").find(R"(<rect class="utr" x="310.0" y="44.5" width="240.0" height="5.0"/>)"),
            std::string::npos)
      << gene_group(wide, "GB");
  EXPECT_EQ(gene_group(wide, "GB").find("class=\"cds\""), std::string::npos);
  EXPECT_NE(gene_group(wide, "GC").find(R"(<rect class="cds" x="270.0" y="60.0" width="160.0" height="10.0"/>)"),
            std::string::npos)
      << gene_group(wide, "GC");
  EXPECT_EQ(wide.find("GX"), std::string::npos);  // another chromosome

  // chr1:301-500, 4 pixels a base: GA's first exon is out of view, its
  // second fills the left; GB runs past both edges and has no room for its name.
  std::string close = render_gene_svg("genes", set, {"chr1", 301, 500});
  EXPECT_NE(gene_group(close, "GA").find(R"(<rect class="cds" x="70.0" y="24.0" width="200.0" height="10.0"/>)"),
            std::string::npos)
      << gene_group(close, "GA");
  EXPECT_NE(gene_group(close, "GA").find(R"(<rect class="utr" x="270.0" y="26.5" width="200.0" height="5.0"/>)"),
            std::string::npos);
  EXPECT_EQ(gene_group(close, "GA").find("x=\"150.0\""), std::string::npos);
  EXPECT_NE(gene_group(close, "GB").find(R"(<line class="intron" x1="70.0" x2="870.0" y1="47.0")"),
            std::string::npos);
  EXPECT_EQ(gene_group(close, "GB").find("gene-name"), std::string::npos);
}

TEST(GeneTrack, TooManyGenesOrRowsCollapseToDensity) {
  const GeneSet set = genes(kGenes);
  struct Case {
    GeneLayout layout;
    bool density;
  };
  for (const Case& c : {Case{{6, 300}, false}, Case{{6, 2}, true}, Case{{1, 300}, true}}) {
    std::string svg = render_gene_svg("genes", set, {"chr1", 1, 1000}, {}, c.layout);
    EXPECT_EQ(svg.find("<path class=\"density\"") != std::string::npos, c.density) << svg;
    EXPECT_EQ(svg.find("3 genes, shown as density") != std::string::npos, c.density);
    EXPECT_EQ(svg.find("<g class=\"gene\">") != std::string::npos, !c.density);
  }
  EXPECT_NE(render_gene_svg("genes", set, {"chr3", 1, 1000}).find("No genes in this region."), std::string::npos);
}

TEST(GeneTrack, BadLinesRefuseTheFileWithTheirNumber) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case& c : {
           Case{"chr1\t1\t9\tG\t0\t+\t1\t9\t0\t1\t8,", "line 3 has 11 columns; a gene line has 12"},
           Case{"chr1 1 9 G 0 +", "line 3 has 6 columns; a gene line has 12"},
           Case{"chr1\tx\t9\tG\t0\t+\t1\t9\t0\t1\t8,\t0,", "line 3 has a position or count that is not a whole number"},
           Case{"chr1\t9\t1\tG\t0\t+\t1\t9\t0\t1\t8,\t0,", "line 3 has a start after its end"},
           Case{"chr1\t1\t9\tG\t0\t+\t1\t9\t0\t2\t8,\t0,", "line 3 has exon sizes or starts that do not match"},
           Case{"chr1\t1\t9\tG\t0\t+\t1\t9\t0\t1\t9,\t0,", "line 3 has an exon outside the transcript"},
       }) {
    GeneRead read = parse_gene_file(std::string("# genes\r\nchr1\t1\t9\tOK\t0\t+\t1\t9\t0\t1\t8,\t0,\r\n") + c.line);
    EXPECT_FALSE(read.genes) << c.line;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

class FolderTrack : public ::testing::Test {
 protected:
  void write_file(const std::string& name, const std::string& content) { folder_.write(name, content); }

  PlotFrame hundred_columns() const {
    PlotFrame f;
    f.width = 100;
    return f;
  }
  TempFolder folder_;
  const std::filesystem::path& dir_ = folder_.path();
};

std::string polyline(const std::string& svg, const char* cls) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex(std::string("<polyline class=\"") + cls + "\" points=\"([^\"]*)\"")))
    return "(none)";
  return m[1];
}

TEST_F(FolderTrack, ConservationAtTheChromosomesEndDrawsWhatIsThereAndMarksTheEnd) {
  // 50 bases: base i scores 2i, except base 2, which has no score.
  std::string scores;
  for (int i = 0; i < 50; ++i) scores += static_cast<char>(i == 2 ? 255 : 2 * i);
  write_file("chr1.cs", scores);
  write_file("csstat.txt", "");

  // One base a column; a score s is at y = 18 + (100 - s) * 0.7.
  TrackDrawing d = draw_conservation("cons", (dir_ / "csstat.txt").string(), {"chr1", 1, 100}, hundred_columns());
  EXPECT_TRUE(d.not_drawn.empty()) << d.not_drawn;
  std::string pts = polyline(d.svg, "conservation");
  EXPECT_EQ(pts.substr(0, 32), "70.5,88.0 71.5,86.6 73.5,83.8 74") << pts;  // column 2 left out
  EXPECT_NE(pts.find("119.5,19.4"), std::string::npos) << pts;               // the last base, 98
  EXPECT_EQ(pts.find("120.5"), std::string::npos);                          // nothing past the end
  EXPECT_NE(d.svg.find(R"(<line class="chrom-end" x1="120.0")"), std::string::npos);

  struct Case {
    GenomeRegion region;
    const char* says;
  };
  for (const Case& c : {Case{{"chr1", 200, 300}, "chr1 ends at 50, before this region."},
                        Case{{"chr9", 1, 100}, "No conservation scores for chr9 in this folder."}}) {
    TrackDrawing other = draw_conservation("cons", dir_.string(), c.region, hundred_columns());
    EXPECT_NE(other.svg.find(c.says), std::string::npos) << other.svg;
    EXPECT_TRUE(other.not_drawn.empty());
  }
  TrackDrawing gone = draw_conservation("cons", (dir_ / "gone").string(), {"chr1", 1, 100});
  EXPECT_NE(gone.not_drawn.find("Not drawn: the folder"), std::string::npos) << gone.not_drawn;
  EXPECT_NE(gone.svg.find("is missing"), std::string::npos);
}

TEST_F(FolderTrack, NucleotidesAreLettersWhenCloseAndGcContentWhenWide) {
  // Blocks of four bases: all G/C, all A/T, half, unknown.
  std::string bases;
  while (bases.size() < 400) bases += "GgGGAAtAGCATNNNN";
  write_file("chr1.sq", bases);
  write_file("chrlist.txt", "chr1\r\nchr2\r\n");
  write_file("chrlen.txt", "400\r\n500\r\n");
  write_file("chr2.sq", bases.substr(0, 300));

  struct Case {
    std::int64_t end;
    bool letters;
  };
  // 200 bases per 1,000 pixels: 160 in 800 columns.
  for (const Case& c : {Case{160, true}, Case{161, false}}) {
    TrackDrawing d = draw_nucleotides("DNA", dir_.string(), {"chr1", 1, c.end});
    EXPECT_TRUE(d.not_drawn.empty()) << d.not_drawn;
    std::size_t letters = 0;
    for (auto at = d.svg.find("class=\"b-"); at != std::string::npos; at = d.svg.find("class=\"b-", at + 1)) ++letters;
    EXPECT_EQ(letters, c.letters ? 160u : 0u) << c.end;
    EXPECT_EQ(d.svg.find("(GC %)") == std::string::npos, c.letters) << c.end;
  }
  // Repeats keep their lower case and colour.
  TrackDrawing close = draw_nucleotides("DNA", dir_.string(), {"chr1", 1, 8});
  EXPECT_NE(close.svg.find("class=\"b-g\">g</text>"), std::string::npos);
  EXPECT_NE(close.svg.find("class=\"b-t\">t</text>"), std::string::npos);

  // Four bases a column: 100 %, 0 %, 50 %, then a column of N with no value.
  TrackDrawing wide = draw_nucleotides("DNA", dir_.string(), {"chr1", 1, 400}, hundred_columns());
  EXPECT_EQ(polyline(wide.svg, "gc").substr(0, 40), "70.5,18.0 71.5,88.0 72.5,53.0 74.5,18.0 ") << wide.svg;

  TrackDrawing cut = draw_nucleotides("DNA", dir_.string(), {"chr2", 1, 100});
  EXPECT_EQ(cut.not_drawn, "Not drawn: chr2.sq is cut short: it holds 300 of the 500 bases chrlen.txt gives.");
  EXPECT_NE(cut.svg.find("chr2.sq is cut short"), std::string::npos);
}

}  // namespace
}  // namespace track_server_test
