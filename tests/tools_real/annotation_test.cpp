// The gene annotation tools on a handful of genes on both strands worked by
// hand (tests/data/tools/genes): chrA holds GA (two transcripts, '+'), GB
// ('-') overlapping the non-coding GC ('+'); chrB holds GD ('-'); chrC none.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// "id:transcript:distance" for each row of annot_nearest's output.
std::string NearestSummary(const std::string& text) {
  // Joins one entry per data row of annot_nearest's output, taking column 0 (id), column 7
  // (transcript) and column 11 (distance) as laid out in the header checked below. Entries are
  // separated by single spaces with none leading, so two rows give "r1:NM_1:-51 r2:NM_1:0" and no
  // rows give an empty string.
  std::string summary;
  for (const auto& row : Rows(text)) {
    if (!summary.empty()) summary += ' ';
    summary += row[0] + ":" + row[7] + ":" + row[11];
  }
  return summary;
}

// One run of annot_nearest: definition goes to -r, up to -up and down to -down as given, and
// expected is the whole NearestSummary of its output.
struct NearestCase {
  const char* definition;
  const char* up;
  const char* down;
  const char* expected;
};

// gtest calls this to show a failing parameter, so the case appears as the options it passed, such
// as "-r 0 -up 50 -down 100000000".
void PrintTo(const NearestCase& c, std::ostream* out) {
  *out << "-r " << c.definition << " -up " << c.up << " -down " << c.down;
}

class NearestGene : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestGene, FollowsTheDistanceDefinitionAndLimits) {
  const NearestCase& c = GetParam();
  ScratchFolder folder;
  // Every case reads the same refGene fixture with -dt 0 and the same regions, so only the three
  // options differ between cases.
  const ToolRun run =
      RunTool("annot_nearest", {"-d", Fixture("genes/annotation/refGene.txt"), "-dt", "0", "-s", "demo", "-i",
                                Fixture("genes/regions.cod"), "-o", folder / "out.cod", "-r", c.definition, "-up",
                                c.up, "-down", c.down});
  // ASSERT stops the test before the output file is read when the run failed, and prints the
  // tool's own output to explain it.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(NearestSummary(ReadFile(folder / "out.cod")), c.expected);
}

// r1 lies before GA, r2 inside NM_1 only, r3 inside both GB and GC, r4
// before GD's 3' end on chrB (downstream of a '-' gene), r5 on chrC.
// Equal distances go to the transcript listed first (NM_1 before NM_4,
// NM_2 before NR_3); CDS definitions pass over the non-coding NR_3.
constexpr const char* kFar = "100000000";
// kFar is far larger than any distance expected here, so the limits exclude nothing in the first
// six cases. The last two tighten one side each. In the last, r4's gene lies 1801 downstream, past
// the limit of 1000, so r4 falls back to NA like r5 on the geneless chrC.
INSTANTIATE_TEST_SUITE_P(
    Definitions, NearestGene,
    ::testing::Values(
        NearestCase{"0", kFar, kFar, "r1:NM_1:-51 r2:NM_1:0 r3:NM_2:0 r4:NM_5:1801 r5:NA:NA"},
        NearestCase{"1", kFar, kFar, "r1:NM_1:-51 r2:NM_1:1600 r3:NR_3:500 r4:NM_5:3800 r5:NA:NA"},
        NearestCase{"2", kFar, kFar, "r1:NM_4:-1550 r2:NM_4:101 r3:NM_2:-1500 r4:NM_5:1801 r5:NA:NA"},
        NearestCase{"3", kFar, kFar, "r1:NM_1:-251 r2:NM_1:0 r3:NM_2:0 r4:NM_5:1901 r5:NA:NA"},
        NearestCase{"4", kFar, kFar, "r1:NM_1:-251 r2:NM_1:1400 r3:NM_2:900 r4:NM_5:3700 r5:NA:NA"},
        NearestCase{"5", kFar, kFar, "r1:NM_4:-1450 r2:NM_1:-100 r3:NM_2:-1000 r4:NM_5:1901 r5:NA:NA"},
        // r1 may not lie 51 upstream: GB, 4051 downstream of it, is next.
        NearestCase{"0", "50", kFar, "r1:NM_2:4051 r2:NM_1:0 r3:NM_2:0 r4:NM_5:1801 r5:NA:NA"},
        NearestCase{"0", kFar, "1000", "r1:NM_1:-51 r2:NM_1:0 r3:NM_2:0 r4:NA:NA r5:NA:NA"}),
    [](const auto& info) {
      // Test names are the definition plus a suffix per tightened limit: "r0" to "r5", "r0_up" and
      // "r0_down", all distinct as gtest requires. The check compares pointers, so a case meant as
      // unlimited must pass kFar itself; an equal string written out would gain a suffix.
      return std::string("r") + info.param.definition + (info.param.up != kFar ? "_up" : "") +
             (info.param.down != kFar ? "_down" : "");
    });

TEST(NearestGene, KeepsTheRegionsColumnsAndNamesTheGene) {
  ScratchFolder folder;
  const ToolRun run = RunTool("annot_nearest", {"-d", Fixture("genes/annotation/loci.txt"), "-dt", "2", "-s", "demo",
                                                "-i", Fixture("genes/regions.cod"), "-o", folder / "out.cod", "-r",
                                                "0", "-up", kFar, "-down", kFar});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(folder / "out.cod");
  // The region's six columns come first, then gene, transcript, gene strand, gene start, gene end
  // and distance; NearestSummary's indices 0, 7 and 11 rely on this layout.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "#id\tchr\tstart\tend\tstrand\tscore\tgene\ttranscript\tgene_strand\tgene_start\tgene_end\tdistance");
  // r2 keeps its own columns unchanged and is matched to NM_1 of GA, which it lies inside, hence
  // distance 0, as in the definition 0 case.
  EXPECT_EQ(Rows(text)[1], (std::vector<std::string>{"r2", "chrA", "2601", "2700", "-", "6", "GA", "NM_1", "+",
                                                      "1001", "3000", "0"}));
}

// One annot_neighbors run with its -up and -down counts; expected maps each region id to its five
// added cells, row[5] to row[9], joined by spaces.
struct NeighborCase {
  const char* label;
  const char* up;
  const char* down;
  std::map<std::string, std::string> expected;  // id -> the five added cells
};

void PrintTo(const NeighborCase& c, std::ostream* out) { *out << c.label; }

class NeighborGenes : public ::testing::TestWithParam<NeighborCase> {};

TEST_P(NeighborGenes, ListsOverlappingThenNearestOnEachSideOfTheRegionsDirection) {
  const NeighborCase& c = GetParam();
  ScratchFolder folder;
  // Regions have only five columns, so anything after column 4 was added by the tool. n1 and n2
  // share coordinates and differ only in strand, so their upstream and downstream cells must swap;
  // n3 carries '.', and n4 sits on chrC, which has no genes.
  WriteFile(folder / "in.cod",
            "n1\tchrA\t4001\t4100\t+\nn2\tchrA\t4001\t4100\t-\nn3\tchrA\t6501\t6600\t.\nn4\tchrC\t1\t10\t+\n");
  const ToolRun run = RunTool("annot_neighbors", {"-d", Fixture("genes/annotation/loci.txt"), "-s", "demo", "-i",
                                                  folder / "in.cod", "-o", folder / "out.cod", "-g", "5000", "-up",
                                                  c.up, "-down", c.down});
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<std::string, std::string> got;
  for (const auto& row : Rows(ReadFile(folder / "out.cod"))) {
    // The cells read as overlapping genes, upstream genes, their distances, downstream genes,
    // their distances. For n1 that is "NA GA 1001 GB,GC 901,1901": GA ends 1001 bases before n1's
    // start, and GB starts 901 bases after its end.
    got[row[0]] = row[5] + " " + row[6] + " " + row[7] + " " + row[8] + " " + row[9];
  }
  // n3's '.' is treated like '+', with the left side as upstream. With up3_down2 it still lists
  // only GA upstream, and no downstream gene, since GE lies beyond -g. With up1_down0 only the
  // nearest upstream gene is kept, and a count of 0 leaves both downstream cells NA.
  EXPECT_EQ(got, c.expected);
}

// Around n1/n2: GA ends 1001 bases to the left; GB starts 901, GC 1901
// and GE 7901 (beyond -g) to the right. n3 lies inside GB and GC.
INSTANTIATE_TEST_SUITE_P(
    Counts, NeighborGenes,
    ::testing::Values(NeighborCase{"up3_down2", "3", "2",
                                   {{"n1", "NA GA 1001 GB,GC 901,1901"},
                                    {"n2", "NA GB,GC 901,1901 GA 1001"},
                                    {"n3", "GB,GC GA 3501 NA NA"},
                                    {"n4", "NA NA NA NA NA"}}},
                      NeighborCase{"up1_down0", "1", "0",
                                   {{"n1", "NA GA 1001 NA NA"},
                                    {"n2", "NA GB 901 NA NA"},
                                    {"n3", "GB,GC GA 3501 NA NA"},
                                    {"n4", "NA NA NA NA NA"}}}),
    [](const auto& info) { return std::string(info.param.label); });

// One '+' gene on chrX (30 kb): tx 12000-15000, coding 12500-14500, exons
// 12000-13000 and 14000-15000; its mirror image on '-' on chrY.
constexpr const char* kClassGenes =
    "GX\tTX\tchrX\t+\t12000\t15000\t12500\t14500\t2\t12000,14000,\t13000,15000,\n"
    "GY\tTY\tchrY\t-\t15000\t18000\t15500\t17500\t2\t15000,17000,\t16000,18000,\n";

// place is split at its space into chromosome and position; cls is the one class whose count
// column must read 1.
struct ClassCase {
  const char* place;  // chr and 1-based position of a one-base region
  const char* cls;
};

void PrintTo(const ClassCase& c, std::ostream* out) { *out << c.place; }

class LocationClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(LocationClass, OfARegionsMiddleBaseFollowsTheGenesDirection) {
  ScratchFolder folder;
  Genome(folder, "chrX\nchrY\n", "30000\n30000\n");
  WriteFile(folder / "genes.txt", kClassGenes);
  std::string chr, position;
  std::istringstream(GetParam().place) >> chr >> position;
  // The region starts and ends at the same 1-based position and is always on '+', so its class
  // depends only on where that base lies relative to the gene's direction.
  WriteFile(folder / "in.cod", "x\t" + chr + "\t" + position + "\t" + position + "\t+\n");
  const ToolRun run = RunTool("annot_location_summary", {"-d", folder / "genes.txt", "-dt", "1", "-s", "demo", "-i",
                                                         folder / "in.cod", "-o", folder / "out.txt", "-r", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> hit;
  for (const auto& row : Rows(ReadFile(folder / "out.txt"))) {
    // Column 1 holds each class's region count; the "all" row is skipped because it counts every
    // region and would always read 1.
    if (row[0] != "all" && row[1] == "1") hit.push_back(row[0]);
  }
  EXPECT_EQ(hit, std::vector<std::string>{GetParam().cls});
}

// Boundaries traced for '+' GX: 1-based 12000 is the base just before the 0-based start 12000, so
// upstream 0-1 kb, and 12001 is the first transcribed base. 25000 is the last of the 10 kb after
// the end at 15000. For '-' GY the TSS is the end 18000, so 18001 is upstream, and 15500, just
// before the coding start, is 3' UTR.
INSTANTIATE_TEST_SUITE_P(
    Places, LocationClass,
    ::testing::Values(ClassCase{"chrX 2001", "upstream 5-10 kb"}, ClassCase{"chrX 7001", "upstream 1-5 kb"},
                      ClassCase{"chrX 12000", "upstream 0-1 kb"}, ClassCase{"chrX 12001", "5' UTR"},
                      ClassCase{"chrX 12501", "coding exon"}, ClassCase{"chrX 13001", "intron"},
                      ClassCase{"chrX 14501", "3' UTR"}, ClassCase{"chrX 25000", "downstream 0-10 kb"},
                      ClassCase{"chrX 25001", "intergenic"}, ClassCase{"chrY 18001", "upstream 0-1 kb"},
                      ClassCase{"chrY 17501", "5' UTR"}, ClassCase{"chrY 15500", "3' UTR"},
                      ClassCase{"chrY 14001", "downstream 0-10 kb"}),
    [](const auto& info) {
      // gtest test names allow only letters, digits and underscores, so "chrX 2001" becomes
      // "chrX_2001".
      std::string name = info.param.place;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST(LocationSummary, SetsRegionSharesAgainstTheGenomesWithBinomialTails) {
  ScratchFolder folder;
  Genome(folder, "chrX\n", "30000\n");
  // Only GX, the first line of kClassGenes, is kept, so the 30000 bases split over one gene's
  // classes.
  WriteFile(folder / "genes.txt", std::string(kClassGenes).substr(0, std::string(kClassGenes).find('\n') + 1));
  // Four regions in the coding exons (middle bases 12600, 14400, 12700,
  // 12800), one intergenic; a sixth on a chromosome the genome lacks.
  WriteFile(folder / "in.cod",
            "a\tchrX\t12591\t12610\t+\nb\tchrX\t14400\t14400\t+\nc\tchrX\t12700\t12701\t+\n"
            "d\tchrX\t12800\t12800\t-\ne\tchrX\t100\t200\t+\nf\tchrQ\t1\t5\t+\n");
  // Row layout as read below: class, region count, region share, genome bases, genome share, ratio
  // of the two shares, binomial p-value.
  const ToolRun run = RunTool("annot_location_summary", {"-d", folder / "genes.txt", "-dt", "1", "-s", "demo", "-i",
                                                         folder / "in.cod", "-o", folder / "out.txt", "-r", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  // f lies on chrQ, which the genome lacks, so it is reported and dropped; all shares below are
  // out of 5 regions, not 6.
  EXPECT_NE(run.output.find("region f left out"), std::string::npos) << run.output;
  std::map<std::string, std::vector<std::string>> table;
  for (const auto& row : Rows(ReadFile(folder / "out.txt"))) table[row[0]] = row;
  // Genome: 5 kb, 4 kb and 1 kb upstream, 500 5' UTR, 1000 coding, 1000
  // intron, 500 3' UTR, 10 kb downstream, 7 kb intergenic.
  const std::map<std::string, std::string> bases = {
      {"upstream 5-10 kb", "5000"}, {"upstream 1-5 kb", "4000"}, {"upstream 0-1 kb", "1000"},
      {"5' UTR", "500"},           {"coding exon", "1000"},     {"intron", "1000"},
      {"3' UTR", "500"},           {"downstream 0-10 kb", "10000"}, {"intergenic", "7000"},
      {"all", "30000"}};
  // Counts follow from GX: upstream 5-10 kb spans 2000-7000, coding exon 12500-13000 plus
  // 14000-14500, intergenic 0-2000 plus 25000-30000, and the nine classes sum to the 30000 of
  // "all".
  for (const auto& [cls, count] : bases) EXPECT_EQ(table[cls].at(3), count) << cls;
  // Coding exons: 4 of 5 against a share of 1/30; P(X >= 4).
  const double p = 1.0 / 30;
  // Upper tail of Binomial(5, 1/30) from 4: exactly 4 hits, in five ways, or all 5.
  const double upper = 5 * std::pow(p, 4) * (1 - p) + std::pow(p, 5);
  EXPECT_EQ(table["coding exon"].at(1), "4");
  EXPECT_EQ(table["coding exon"].at(2), "0.8000");
  // 4 of 5 regions is a share of 0.8; against the genome share 1000/30000 that gives the ratio 24.
  EXPECT_EQ(table["coding exon"].at(5), "24.0000");
  // A relative tolerance, since the value is about 6e-6 and a fixed absolute bound would accept
  // almost anything.
  EXPECT_NEAR(std::stod(table["coding exon"].at(6)), upper, upper * 1e-3);
  // Downstream: none of 5 against a third; the lower tail P(X <= 0).
  EXPECT_NEAR(std::stod(table["downstream 0-10 kb"].at(6)), std::pow(2.0 / 3, 5), 1e-4);
  // The "all" row covers every counted region and every genome base, so both shares are 1 and it
  // has no ratio or p-value.
  EXPECT_EQ(table["all"], (std::vector<std::string>{"all", "5", "1.0000", "30000", "1.0000", "NA", "NA"}));
}

TEST(LocationSummary, WritesItsTableWhenNoRegionIsGiven) {
  ScratchFolder folder;
  WriteFile(folder / "in.cod", "#id\tchr\tstart\tend\tstrand\n");
  const ToolRun run = RunTool("annot_location_summary", {"-d", Fixture("genes/annotation/refGene.txt"), "-dt", "0",
                                                         "-s", "demo", "-i", folder / "in.cod", "-o",
                                                         folder / "out.txt", "-r", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto rows = Rows(ReadFile(folder / "out.txt"));
  // GB ('-', TSS at 8000) has 5 kb of it on chrA, GD 1 kb before chrB ends.
  ASSERT_EQ(rows.size(), 10U);
  // With a header-only input all ten rows are still written; the region share is NA because there
  // are no regions to divide by, while the genome columns are still filled from the annotation.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"upstream 5-10 kb", "0", "NA", "6000", "0.1714", "NA", "NA"}));
}

// chrM (3 kb) holds G1 ('+', TSS at 0-based 200) and G2 ('-', TSS 2599);
// chrN has no gene. Region a lies 146 bases upstream of G1; b 355 bases
// upstream of G2, near the end of chrM, where a control at G1 would start
// before the chromosome. A control at a region's own gene lands on the
// region itself.
class MatchedControls : public ::testing::Test {
 protected:
  // Each test gets a fresh folder with two 3000-base chromosomes, the two genes and the regions a,
  // b and e.
  void SetUp() override {
    Genome(folder_, "chrM\nchrN\n", "3000\n3000\n");
    WriteFile(folder_ / "genes.txt",
              "G1\tT1\tchrM\t+\t200\t400\t250\t350\t1\t200,\t400,\n"
              "G2\tT2\tchrM\t-\t2000\t2600\t2100\t2500\t1\t2000,\t2600,\n");
    WriteFile(folder_ / "in.cod", "a\tchrM\t51\t60\t+\nb\tchrM\t2951\t2960\t.\ne\tchrN\t1\t10\t+\n");
  }
  // Run asks for five controls per region with -l 10; removeOverlapping goes to -nr, and more is
  // appended last, as for -seed.
  ToolRun Run(const std::string& removeOverlapping, const std::string& output,
              const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {"-d", folder_ / "genes.txt", "-dt", "1", "-s", "demo", "-c",
                                          folder_ / "chrlen.txt", "-i", folder_ / "in.cod", "-o", folder_ / output,
                                          "-n", "5", "-l", "10", "-nr", removeOverlapping};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunTool("annot_matched_control", arguments);
  }
  ScratchFolder folder_;
};

// With -nr 0 a control may land on its own region.
TEST_F(MatchedControls, KeepDistanceAndStrandAndStayInsideTheChromosome) {
  const ToolRun run = Run("0", "out.cod");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("seed 1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("region e left out: no gene on chrN"), std::string::npos) << run.output;
  int fromA = 0, fromB = 0;
  for (const auto& row : Rows(ReadFile(folder_ / "out.cod"))) {
    // The place joins chromosome, start, end and strand, such as "chrM:2742-2751-".
    const std::string place = row[1] + ":" + row[2] + "-" + row[3] + row[4];
    if (row[5] == "a") {
      ++fromA;
      // 2742-2751 lies past G2's TSS at 2599, upstream of a '-' gene, about as far as a lies
      // before G1; it is written on '-' though a is '+', keeping its strand relative to the gene.
      EXPECT_TRUE(place == "chrM:51-60+" || place == "chrM:2742-2751-") << place;
      EXPECT_EQ(row[7], "-146");
    } else {
      ++fromB;
      // A control for b at G1 would have to start 355 bases before 200, outside chrM, so all five
      // land on b itself.
      EXPECT_EQ(place, "chrM:2951-2960.");
      EXPECT_EQ(row[7], "-355");
    }
  }
  // Each region with a gene yields exactly five controls; an e row would be counted as b's and
  // fail the place check.
  EXPECT_EQ(fromA, 5);
  EXPECT_EQ(fromB, 5);
}

TEST_F(MatchedControls, AvoidTheInputRegionsAndAreTheSameForTheSameSeed) {
  const ToolRun run = Run("1", "one.cod");
  ASSERT_EQ(run.status, 0) << run.output;
  // -nr 1 forbids landing on an input region: b has no other spot, so its five are not placed, and
  // a's five all move to the G2 spot.
  EXPECT_NE(run.output.find("5 not placed"), std::string::npos) << run.output;
  const auto rows = Rows(ReadFile(folder_ / "one.cod"));
  ASSERT_EQ(rows.size(), 5U);
  for (const auto& row : rows) EXPECT_EQ(row[1] + ":" + row[2] + "-" + row[3] + row[4], "chrM:2742-2751-");

  // Two runs with the same explicit seed must write byte-identical files.
  ASSERT_EQ(Run("0", "two.cod", {"-seed", "7"}).status, 0);
  ASSERT_EQ(Run("0", "three.cod", {"-seed", "7"}).status, 0);
  EXPECT_EQ(ReadFile(folder_ / "two.cod"), ReadFile(folder_ / "three.cod"));
}

// G2's TSS lies 100 bases after G1's: a control 100 bases before G2 would
// lie on G1's TSS, nearer than the region it matches lies to its own gene.
TEST(MatchedControl, IsNotPlacedWhereAnotherGeneLiesNearer) {
  ScratchFolder folder;
  Genome(folder, "chrM\n", "4000\n");
  WriteFile(folder / "genes.txt",
            "G1\tT1\tchrM\t+\t1000\t1200\t1000\t1200\t1\t1000,\t1200,\n"
            "G2\tT2\tchrM\t+\t1100\t1300\t1100\t1300\t1\t1100,\t1300,\n"
            "G3\tT3\tchrM\t+\t2500\t2700\t2500\t2700\t1\t2500,\t2700,\n");
  // The three '+' genes have TSSs at 1000, 1100 and 2500; r at 1-based 2401 lies 100 bases before
  // G3.
  WriteFile(folder / "in.cod", "r\tchrM\t2401\t2401\t+\n");
  const ToolRun run = RunTool("annot_matched_control",
                              {"-d", folder / "genes.txt", "-dt", "1", "-s", "demo", "-c", folder / "chrlen.txt", "-i",
                               folder / "in.cod", "-o", folder / "out.cod", "-n", "30", "-l", "1", "-nr", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  const auto rows = Rows(ReadFile(folder / "out.cod"));
  ASSERT_EQ(rows.size(), 30U);
  for (const auto& row : rows) {
    // A control 100 before G2 would start at 1000, G1's TSS, where G1 lies nearer, so all 30
    // controls must match G1 or G3 and keep -100.
    EXPECT_NE(row[6], "G2");
    EXPECT_EQ(row[7], "-100");
  }
}

TEST(AnnotationImport, WritesTheTableItsLociAndTheBrowserGeneFile) {
  ScratchFolder folder;
  // Import writes three files: the table copied unchanged, one locus per gene, and one BED12 line
  // per transcript.
  const ToolRun run = RunTool("annot_import", {"-t", "refGene", "-i", Fixture("genes/annotation/refGene.txt"), "-o",
                                               folder / "refGene.txt", "-l", folder / "loci.txt", "-b",
                                               folder / "genes.bed12"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "refGene.txt"), ReadFile(Fixture("genes/annotation/refGene.txt")));
  // GA's two transcripts become one locus; GC stays non-coding.
  EXPECT_EQ(ReadFile(folder / "loci.txt"),
            "GA\tNM_1,NM_4\tchrA\t+\t1000\t3000\t1200\t2800\t2\t1000,2000,\t1500,3000,\n"
            "GB\tNM_2\tchrA\t-\t5000\t8000\t5500\t7500\t2\t5000,7000,\t6000,8000,\n"
            "GC\tNR_3\tchrA\t+\t6000\t9000\t9000\t9000\t2\t6000,8000,\t7000,9000,\n"
            "GD\tNM_5\tchrB\t-\t2000\t4000\t2100\t3900\t1\t2000,\t4000,\n");
  // BED12 gives blocks relative to the start: GB's exons 5000-6000 and 7000-8000 become sizes
  // 1000,1000 at offsets 0,2000. GA's locus spans its transcripts' union, 1000-3000 coding
  // 1200-2800, while BED12 keeps NM_1 and NM_4 apart. GC's empty coding range is 9000-9000 in loci
  // but 6000-6000 in BED12.
  EXPECT_EQ(ReadFile(folder / "genes.bed12"),
            "chrA\t1000\t2500\tGA\t0\t+\t1200\t2400\t0\t2\t500,500\t0,1000\n"
            "chrA\t1000\t3000\tGA\t0\t+\t1200\t2800\t0\t2\t500,1000\t0,1000\n"
            "chrA\t5000\t8000\tGB\t0\t-\t5500\t7500\t0\t2\t1000,1000\t0,2000\n"
            "chrA\t6000\t9000\tGC\t0\t+\t6000\t6000\t0\t2\t1000,1000\t0,2000\n"
            "chrB\t2000\t4000\tGD\t0\t-\t2100\t3900\t0\t1\t2000\t0\n");
}

struct BadTable {
  const char* label;
  const char* line;
  const char* message;
};

void PrintTo(const BadTable& c, std::ostream* out) { *out << c.label; }

class BadAnnotation : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadAnnotation, IsRefusedNamingFileAndLineAndWritesNothing) {
  ScratchFolder folder;
  WriteFile(folder / "in.txt",
            std::string("GA\tNM_1\tchrA\t+\t1000\t3000\t1200\t2800\t2\t1000,2000,\t1500,3000,\n") + GetParam().line);
  const ToolRun run = RunTool("annot_import", {"-t", "refFlat", "-i", folder / "in.txt", "-o", folder / "t.txt", "-l",
                                               folder / "l.txt", "-b", folder / "g.bed12"});
  EXPECT_EQ(run.status, 1);
  // A substring search: message only has to begin the tool's wording, so "the strand is neither"
  // matches longer text.
  EXPECT_NE(run.output.find(folder / "in.txt" + ":2: " + GetParam().message), std::string::npos) << run.output;
  // Only the input remains, so a refusal leaves no partial table, loci or BED12 file, not even for
  // the valid first line.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"in.txt"});
}

// The cases have six columns instead of eleven, an exon count of 3 with one exon listed, and
// strand 'x'.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadAnnotation,
    ::testing::Values(BadTable{"few_columns", "GB\tNM_2\tchrA\t-\t5000\t8000\n", "too few columns"},
                      BadTable{"exon_count", "GB\tNM_2\tchrA\t-\t5000\t8000\t5500\t7500\t3\t5000,\t8000,\n",
                               "the exon count does not match"},
                      BadTable{"strand", "GB\tNM_2\tchrA\tx\t5000\t8000\t5500\t7500\t1\t5000,\t8000,\n",
                               "the strand is neither"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
