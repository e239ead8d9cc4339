// Conservation import from wiggle and bedGraph, with gaps, and the region
// summary read from the folder it writes; bad score files are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Byte that the expected .cs files hold for a base with no score.
constexpr char kNone = static_cast<char>(255);

class ConservationFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // chrA is given 20 bases and chrB 10, which fixes the .cs file sizes checked below.
    Genome(folder_, "chrA\nchrB\n", "20\n10\n");
    // chrA: 3-5 scored, 6-9 a gap, 10-13 in spans of two; chrB from a bedGraph.
    WriteFile(folder_ / "a.wig",
              "track type=wiggle_0\nfixedStep chrom=chrA start=3 step=1\n0.5\n0.504\n1\n"
              "fixedStep chrom=chrA start=10 step=2 span=2\n0\n0.25\n");
    // bedGraph starts are 0-based and ends exclusive, so 0 to 2 scores bases 1 and 2 of chrB.
    WriteFile(folder_ / "b.bedGraph", "chrB\t0\t2\t0.1\n");
  }
  ToolRun Import(const std::vector<std::string>& inputs) {
    // Every input is passed with its own -i, in the order given.
    std::vector<std::string> arguments = {"-d", folder_.path().string(), "-o", folder_ / "cons"};
    for (const auto& input : inputs) {
      arguments.push_back("-i");
      arguments.push_back(folder_ / input);
    }
    return RunTool("cons_import", arguments);
  }
  ScratchFolder folder_;
};

TEST_F(ConservationFolder, HoldsOneByteABaseWithGapsUnscoredAndTheScoreCounts) {
  const ToolRun run = Import({"a.wig", "b.bedGraph"});
  ASSERT_EQ(run.status, 0) << run.output;
  // Each byte is the score in hundredths. chrA bases 1-2 are unscored, and 3-5 give 50, 50 and 100
  // (0.504 gives the same byte as 0.5). Bases 6-9 are unscored, 10-11 give 0 and 12-13 give 25
  // through span=2, and 14-20 are unscored: 20 bytes in all.
  EXPECT_EQ(ReadFile(folder_ / "cons/chrA.cs"),
            std::string(2, kNone) + "\x32\x32\x64" + std::string(4, kNone) + std::string(2, '\0') + "\x19\x19" +
                std::string(7, kNone));
  EXPECT_EQ(ReadFile(folder_ / "cons/chrB.cs"), "\x0a\x0a" + std::string(8, kNone));
  // csstat.txt has 101 lines, one per score from 0 to 100, counting scored bases over both
  // chromosomes: two 0s, two 10s from chrB, two 25s, two 50s and one 100.
  std::vector<std::string> counts(101, "0");
  counts[0] = counts[10] = counts[25] = counts[50] = "2";
  counts[100] = "1";
  std::string expected;
  for (const auto& count : counts) expected += count + "\n";
  EXPECT_EQ(ReadFile(folder_ / "cons/csstat.txt"), expected);
}

TEST_F(ConservationFolder, SummarisesEachRegionOverItsScoredBases) {
  ASSERT_EQ(Import({"a.wig", "b.bedGraph"}).status, 0);
  // Five regions: w over scored bases, gap over the unscored stretch, b on chrB, q on a chromosome
  // the genome lacks, and end running past chrA's 20 bases.
  WriteFile(folder_ / "in.cod",
            "#id\tchr\tstart\tend\tstrand\nw\tchrA\t1\t5\t+\ngap\tchrA\t6\t9\t+\nb\tchrB\t1\t3\t-\n"
            "q\tchrQ\t1\t3\t+\nend\tchrA\t18\t25\t+\n");
  const ToolRun run = RunTool("cons_region_summary", {"-gd", folder_.path().string() + "/", "-i", folder_ / "in.cod",
                                                      "-o", folder_ / "out.cod", "-c", "60.000000", "-cd",
                                                      folder_ / "cons"});
  ASSERT_EQ(run.status, 0) << run.output;
  // w covers bases 3-5 scored 50, 50 and 100, so its mean is 66.667 and its max 100; only 100 is
  // over the cutoff 60, giving 1/3. b's third base is unscored, so only two bases count. gap, q
  // and end have no scored base and print NA.
  EXPECT_EQ(ReadFile(folder_ / "out.cod"),
            "#id\tchr\tstart\tend\tstrand\tmean\tmax\tscored\tabove_cutoff\n"
            "w\tchrA\t1\t5\t+\t66.667\t100\t3\t0.3333\n"
            "gap\tchrA\t6\t9\t+\tNA\tNA\t0\tNA\n"
            "b\tchrB\t1\t3\t-\t10.000\t10\t2\t0.0000\n"
            "q\tchrQ\t1\t3\t+\tNA\tNA\t0\tNA\n"
            "end\tchrA\t18\t25\t+\tNA\tNA\t0\tNA\n");
}

struct BadScores {
  const char* label;
  const char* text;
  const char* message;  // after "FILE:LINE: "
};

void PrintTo(const BadScores& c, std::ostream* out) { *out << c.label; }

class BadScoreFile : public ::testing::TestWithParam<BadScores> {};

TEST_P(BadScoreFile, IsRefusedNamingFileAndLineAndLeavesNoScores) {
  ScratchFolder folder;
  // Both chromosomes are 20 bases here, so past_the_end fails on base 21.
  Genome(folder, "chrA\nchrB\n", "20\n20\n");
  WriteFile(folder / "bad.wig", GetParam().text);
  const ToolRun run = RunTool("cons_import", {"-d", folder.path().string(), "-o", folder / "cons", "-i",
                                              folder / "bad.wig"});
  EXPECT_EQ(run.status, 1);
  // The message must follow "path:" directly, so the line number in each case is checked too.
  EXPECT_NE(run.output.find(folder / "bad.wig" + ":" + GetParam().message), std::string::npos) << run.output;
  const std::filesystem::path cons = folder / "cons";
  // A refused file leaves the output folder absent or empty: no partial .cs file or csstat.txt.
  EXPECT_TRUE(!std::filesystem::exists(cons) || std::filesystem::is_empty(cons));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadScoreFile,
    ::testing::Values(
        BadScores{"unknown_chromosome", "fixedStep chrom=chrA start=1 step=1\n0.5\nfixedStep chrom=chrZ start=1 step=1\n0.5\n",
                  "4: chromosome chrZ is not in the genome"},
        BadScores{"past_the_end", "variableStep chrom=chrA\n20\t0.5\n21\t0.5\n", "3: it runs past the end of chrA"},
        BadScores{"score_above_one", "chrA\t0\t5\t1.5\n", "1: the score is not between 0 and 1"},
        BadScores{"chromosome_again", "chrA\t0\t5\t0.5\nchrB\t0\t5\t0.5\nchrA\t5\t6\t0.5\n",
                  "3: chrA came before"},
        BadScores{"three_columns", "chrA\t0\t5\n", "1: neither a wiggle line nor a bedGraph line"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
