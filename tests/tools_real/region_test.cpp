// The region tools: Extend Regions by the assembly and by strand, clipped
// to the genome; Region Overlap's minimum-overlap fraction on its edge
// cases and its output files.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Each case's -t value and the fixture that the tool's output must equal byte for byte.
struct Extension {
  const char* definition;
  const char* expected;
};

// GoogleTest calls this to name a failing parameter in its message, so the case shows up as the
// option it passed.
void PrintTo(const Extension& c, std::ostream* out) { *out << "-t " << c.definition; }

class ExtendedRegions : public ::testing::TestWithParam<Extension> {};

// Runs interval_extend on extend_regions.cod against the seqdb fixture with -l 5 and -r 3. The
// same two regions, e5 and e6, are reported as left out under either -t.
TEST_P(ExtendedRegions, AreClippedToTheGenomeAndTheUnplaceableReportedById) {
  ScratchFolder folder;
  const std::string output = folder / "out.cod";
  const ToolRun run = RunTool("interval_extend", {"-i", Fixture("extend_regions.cod"), "-l", "5", "-r", "3", "-t",
                                                  GetParam().definition, "-d", Fixture("seqdb"), "-s", "demo",
                                                  "-cn", "0", "-a", "0", "-o", output});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(output), ReadFile(Fixture(GetParam().expected)));
  EXPECT_NE(run.output.find("region e5 left out: chromosome chrC is not in the genome"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("region e6 left out"), std::string::npos) << run.output;
  // Only out.cod may remain, so the tool leaves no temporary file behind.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"out.cod"});
}

// -t 1 swaps the sides of the '-' region e2 only; '.' counts as '+'.
INSTANTIATE_TEST_SUITE_P(Definitions, ExtendedRegions,
                         ::testing::Values(Extension{"0", "extend.t0.cod"}, Extension{"1", "extend.t1.cod"}),
                         [](const auto& info) { return std::string("t") + info.param.definition; });

// One region per set. In the counts table, row 1 must read "1 aInB" and row 2 "bInA 1", because
// each set is counted as overlapping itself.
struct OverlapCase {
  const char* label;
  const char* a;  // "chr start end" of the one region of set 1
  const char* b;  // ... of set 2
  double fraction;
  int aInB, bInA;  // regions of set 1 overlapping set 2, and the reverse
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.label; }

// Parses "chr start end" with sscanf, reading at most 15 characters of chromosome name. It writes
// a headed COD holding that single region on '+'.
std::string OneRegionCod(const std::string& id, const std::string& place) {
  char chr[16];
  long start = 0, end = 0;
  std::sscanf(place.c_str(), "%15s %ld %ld", chr, &start, &end);
  return "#id\tchr\tstart\tend\tstrand\n" + id + "\t" + chr + "\t" + std::to_string(start) + "\t" +
         std::to_string(end) + "\t+\n";
}

class MinimumOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(MinimumOverlap, CountsRegionsSharingTheFractionOfTheirOwnLength) {
  const OverlapCase& c = GetParam();
  ScratchFolder folder;
  WriteFile(folder / "a.cod", OneRegionCod("a1", c.a));
  WriteFile(folder / "b.cod", OneRegionCod("b1", c.b));
  char fraction[32];
  // With %f, a fraction of 0.5 reaches the tool as "0.500000", and 1 as "1.000000".
  std::snprintf(fraction, sizeof fraction, "%f", c.fraction);  // as the workbench writes it
  // Both set files go in the one -i argument, separated by a space.
  const ToolRun run = RunTool("interval_overlap", {"-n", "2", "-i", folder / "a.cod" + " " + folder / "b.cod",
                                                   "-o", folder / "t", "-p", fraction});
  ASSERT_EQ(run.status, 0) << run.output;
  // Builds the whole expected table with absolute paths. The diagonal is always 1 because a lone
  // region overlaps itself.
  const std::string expected = "#set\tfile\tregions\toverlap_1\toverlap_2\n1\t" + folder / "a.cod" + "\t1\t1\t" +
                               std::to_string(c.aInB) + "\n2\t" + folder / "b.cod" + "\t1\t" +
                               std::to_string(c.bInA) + "\t1\n";
  EXPECT_EQ(ReadFile(folder / "t.counts"), expected);
}

// Example: in one_short_at_one, a (1-10) and b (2-20) share 2-10. That is 9 of a's 10 bases and 9
// of b's 19, so at fraction 1 neither counts.
const OverlapCase kOverlapCases[] = {
    // Touching regions share no base: a zero-length overlap is none.
    {"touching", "chr1 1 10", "chr1 11 20", 0, 0, 0},
    {"one_shared_base", "chr1 1 10", "chr1 10 20", 0, 1, 1},
    {"other_chromosome", "chr1 1 10", "chr2 1 10", 0, 0, 0},
    // 1: the region must lie wholly inside the other.
    {"inside_at_one", "chr1 5 8", "chr1 1 20", 1, 1, 0},
    {"identical_at_one", "chr1 1 10", "chr1 1 10", 1, 1, 1},
    {"single_bases_at_one", "chr1 5 5", "chr1 5 5", 1, 1, 1},
    {"one_short_at_one", "chr1 1 10", "chr1 2 20", 1, 0, 0},
    // Exactly half of a's 10 bases is enough; b's 15 need 8.
    {"exactly_half", "chr1 1 10", "chr1 6 20", 0.5, 1, 0},
    {"just_under_half", "chr1 1 10", "chr1 7 20", 0.5, 0, 0},
    // Half of 11 bases rounds up to 6.
    {"half_of_odd_length", "chr1 1 11", "chr1 7 20", 0.5, 0, 0},
    {"half_of_odd_length_met", "chr1 1 11", "chr1 6 20", 0.5, 1, 0},
};

// The test name is each case's label.
INSTANTIATE_TEST_SUITE_P(EdgeCases, MinimumOverlap, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.label); });

// a.cod has no header line and an extra sixth column, and -i separates the files with a tab and a
// space. At -p 0 every shared base counts. a1 (1-10) only touches b1 (11-19). a2 (20-30) meets b2
// at 25-30 and b3 at its base 30. So set 1 has one region overlapping set 2, and set 2 has two, b2
// and b3, overlapping set 1.
TEST(RegionOverlap, WritesTheCountsAndOneOverlapFilePerSet) {
  ScratchFolder folder;
  const std::string a = folder / "a.cod", b = folder / "b.cod";
  WriteFile(a, "a1\tchr1\t1\t10\t+\t7\na2\tchr1\t20\t30\t-\t8\na3\tchr2\t5\t5\t.\t9\n");
  WriteFile(b, "#id\tchr\tstart\tend\tstrand\nb1\tchr1\t11\t19\t+\nb2\tchr1\t25\t40\t+\n"
               "b3\tchr1\t30\t31\t+\nb4\tchr3\t1\t10\t+\n");
  const ToolRun run = RunTool("interval_overlap", {"-n", "2", "-i", a + "\t " + b, "-o", folder / "t", "-p",
                                                   "0.000000"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "t.counts"), "#set\tfile\tregions\toverlap_1\toverlap_2\n1\t" + a + "\t3\t3\t1\n2\t" +
                                               b + "\t4\t2\t4\n");
  // Each region's column for its own set counts itself plus any region of that set it meets. For
  // example, b2 and b3 share base 30, so each shows 2. The header is written even though a.cod had
  // none, and the sixth column is dropped.
  EXPECT_EQ(ReadFile(folder / "t.overlap1"),
            "#id\tchr\tstart\tend\tstrand\tset1\tset2\na1\tchr1\t1\t10\t+\t1\t0\na2\tchr1\t20\t30\t-\t1\t2\n"
            "a3\tchr2\t5\t5\t.\t1\t0\n");
  EXPECT_EQ(ReadFile(folder / "t.overlap2"),
            "#id\tchr\tstart\tend\tstrand\tset1\tset2\nb1\tchr1\t11\t19\t+\t0\t1\nb2\tchr1\t25\t40\t+\t1\t2\n"
            "b3\tchr1\t30\t31\t+\t1\t2\nb4\tchr3\t1\t10\t+\t0\t1\n");
}

// Exit status 2 marks the mismatch between -n and the files in -i. The folder must hold only
// a.cod, so no t.* output is started.
TEST(RegionOverlap, ACountThatDiffersFromTheListIsRefusedWithoutOutputs) {
  ScratchFolder folder;
  WriteFile(folder / "a.cod", OneRegionCod("a1", "chr1 1 10"));
  const ToolRun run = RunTool("interval_overlap", {"-n", "3", "-i", folder / "a.cod" + " " + folder / "a.cod",
                                                   "-o", folder / "t", "-p", "0.000000"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("-n 3 but -i names 2 files"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.cod"});
}

}  // namespace
}  // namespace korvan::tools::test
