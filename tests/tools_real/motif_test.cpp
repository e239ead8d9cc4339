// The motif tools run as processes on hand-worked fixtures: a matrix on
// both strands with its threshold exactly met and repeats skipped or not,
// regions extended and filtered by conservation, enrichment in tiers and
// per motif, clusters chained and broken, conservation around a minus-
// strand site, region statistics, and bad input refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Rows A C G T: the first position prefers A, the second C. Per position
// p = (count + 0.25) / 5, so AC scores 0.65 * 0.65 against 0.25 * 0.25:
// a likelihood ratio of 6.76. On the minus strand the matrix reads GT.
constexpr const char* kMatrix = "3 1 0 0\n0 3 1 0\n";
constexpr const char* kSiteHeader = "#id\tchr\tstart\tend\tstrand\tregion\tmotif\tsite\tscore";

// A sequence folder holding CHROMOSOMES, and their conservation scores
// (one byte a base) in FOLDER/cons when given.
void WriteGenome(const ScratchFolder& folder, const std::map<std::string, std::string>& chromosomes,
                 const std::map<std::string, std::string>& scores = {}) {
  std::filesystem::create_directories(folder / "genome");
  std::filesystem::create_directories(folder / "cons");
  std::string names, lengths;
  for (const auto& [name, bases] : chromosomes) {
    names += name + "\n";
    lengths += std::to_string(bases.size()) + "\n";
    WriteFile(folder / ("genome/" + name + ".sq"), bases);
  }
  WriteFile(folder / "genome/chrlist.txt", names);
  WriteFile(folder / "genome/chrlen.txt", lengths);
  for (const auto& [name, bytes] : scores) WriteFile(folder / ("cons/" + name + ".cs"), bytes);
}

struct FastaScan {
  const char* label;
  const char* bases;
  std::vector<std::string> options;
  std::string expected;  // after the header
};

void PrintTo(const FastaScan& c, std::ostream* out) { *out << c.label; }

class MatrixInFasta : public ::testing::TestWithParam<FastaScan> {};

// ACGT holds as many A+T as C+G, so the order-0 background estimated from
// it (both strands) is 1/4 for every base.
TEST_P(MatrixInFasta, ScoresBothStrandsAgainstTheSequencesBackground) {
  const FastaScan& c = GetParam();
  ScratchFolder folder;
  WriteFile(folder / "m.mat", kMatrix);
  WriteFile(folder / "in.fa", std::string(">s one\n") + c.bases + "\n");
  std::vector<std::string> arguments = {"-m", folder / "m.mat", "-d", folder.path().string() + "/", "-i", "in.fa",
                                        "-o", folder / "out.cod", "-b", "0"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ToolRun run = RunTool("sitescan_pwm_fa", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.cod"), std::string(kSiteHeader) + "\n" + c.expected);
}

const FastaScan kFastaScans[] = {
    {"all_windows_at_ratio_1", "ACGT", {"-r", "1"},
     "site1\ts\t1\t2\t+\ts\tm\tAC\t6.76\n"
     "site2\ts\t2\t3\t+\ts\tm\tCG\t1\n"
     "site3\ts\t2\t3\t-\ts\tm\tCG\t1\n"
     "site4\ts\t3\t4\t-\ts\tm\tAC\t6.76\n"},
    {"threshold_exactly_met", "ACGT", {"-r", "6.76"},
     "site1\ts\t1\t2\t+\ts\tm\tAC\t6.76\n"
     "site2\ts\t3\t4\t-\ts\tm\tAC\t6.76\n"},
    {"threshold_just_missed", "ACGT", {"-r", "6.77"}, ""},
    // The windows touching the lower-case g are passed over, the one
    // across the boundary too.
    {"repeats_skipped", "ACgT", {"-r", "1"}, "site1\ts\t1\t2\t+\ts\tm\tAC\t6.76\n"},
    {"repeats_scanned", "ACgT", {"-r", "1", "-u", "1"},
     "site1\ts\t1\t2\t+\ts\tm\tAC\t6.76\n"
     "site2\ts\t2\t3\t+\ts\tm\tCg\t1\n"
     "site3\ts\t2\t3\t-\ts\tm\tcG\t1\n"
     "site4\ts\t3\t4\t-\ts\tm\tAc\t6.76\n"},
};

INSTANTIATE_TEST_SUITE_P(Thresholds, MatrixInFasta, ::testing::ValuesIn(kFastaScans),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MatrixInGenome, ExtendsRegionsAndKeepsTheConservedSites) {
  ScratchFolder folder;
  // The region 6-7 extended by 1 is ACGT at 5-8; AC (5-6) scores 90 and
  // 80, GT (7-8) 10 and 20.
  std::string scores(12, '\0');
  scores[4] = 90, scores[5] = 80, scores[6] = 10, scores[7] = 20;
  WriteGenome(folder, {{"chrA", "TTTTACGTTTTT"}}, {{"chrA", scores}});
  WriteFile(folder / "m.mat", kMatrix);
  WriteFile(folder / "regions.cod", "#id\tchr\tstart\tend\tstrand\nr1\tchrA\t6\t7\t+\n");
  const std::vector<std::string> common = {"-m", folder / "m.mat", "-gd", folder / "genome/", "-i",
                                           folder / "regions.cod", "-o", folder / "out.cod", "-r", "6.76",
                                           "-b", "0", "-bt", "region", "-e", "1"};
  ToolRun run = RunTool("sitescan_pwm_db", common);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.cod"), std::string(kSiteHeader) +
                                              "\nsite1\tchrA\t5\t6\t+\tr1\tm\tAC\t6.76\n"
                                              "site2\tchrA\t7\t8\t-\tr1\tm\tAC\t6.76\n");
  std::vector<std::string> filtered = common;
  filtered.insert(filtered.end(), {"-c", "40", "-cd", folder / "cons"});
  run = RunTool("sitescan_pwm_db", filtered);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.cod"), std::string(kSiteHeader) +
                                              "\tconservation\nsite1\tchrA\t5\t6\t+\tr1\tm\tAC\t6.76\t85\n");
}

TEST(MatrixInGenome, MeasuresAgainstTheGenomesLocalBackgroundFolder) {
  ScratchFolder folder;
  // AACGTT: on both strands 4 A, 2 C, 2 G, 4 T of 12. Genome-wide
  // q(A) = 5/16, q(C) = 3/16; the one window, holding the whole chromosome,
  // shares its four pseudo-counts by q: p(A) = (4 + 4 q(A)) / 16 = 5.25/16,
  // p(C) = 2.75/16. AC then scores 0.65^2 / (p(A) p(C)) = 7.4916; against
  // the regions' own estimate, (5/16) (3/16), only 7.21067.
  WriteGenome(folder, {{"chrA", "AACGTT"}});
  WriteFile(folder / "m.mat", kMatrix);
  WriteFile(folder / "regions.cod", "r1\tchrA\t1\t6\t+\n");
  const std::string background = folder / "S100_W100_ORDER0";
  ToolRun run = RunTool("seqdb_markov_bg", {"-d", folder / "genome", "-o", background, "-b", "0", "-s", "100", "-w", "100"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> common = {"-m", folder / "m.mat", "-gd", folder / "genome/", "-i",
                                           folder / "regions.cod", "-o", folder / "out.cod", "-r", "7.3", "-b", "0"};
  std::vector<std::string> arguments = common;
  arguments.insert(arguments.end(), {"-bt", "genome", "-bd", background, "-bs", "100"});
  run = RunTool("sitescan_pwm_db", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.cod"), std::string(kSiteHeader) +
                                              "\nsite1\tchrA\t2\t3\t+\tr1\tm\tAC\t7.4916\n"
                                              "site2\tchrA\t4\t5\t-\tr1\tm\tAC\t7.4916\n");
  arguments = common;
  arguments.insert(arguments.end(), {"-bt", "region"});
  run = RunTool("sitescan_pwm_db", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "out.cod"), std::string(kSiteHeader) + "\n");
}

// Four positive regions of 10 bases, the first two holding ACGT (a site on
// each strand), and two negative ones, one holding it.
void WriteEnrichmentFixture(const ScratchFolder& folder) {
  WriteGenome(folder, {{"chrA", "TTTACGTTTTTTTACGTTTTTTTTTTTTTTTTTTTTTTTTTTTACGTTTTTTTTTTTTTT"}});
  WriteFile(folder / "pos.cod", "p1\tchrA\t1\t10\t+\np2\tchrA\t11\t20\t+\np3\tchrA\t21\t30\t+\np4\tchrA\t31\t40\t+\n");
  WriteFile(folder / "neg.cod", "n1\tchrA\t41\t50\t+\nn2\tchrA\t51\t60\t+\n");
  WriteFile(folder / "acgt.cons", "ACGT\n");
  WriteFile(folder / "gggg.cons", "# a word found nowhere\nGGGG\n");
}

constexpr const char* kComparisonHeader =
    "regions\tbases\tsites\tsites_per_kb\tregions_with_site\tfraction_with_site\tneg_regions\tneg_bases\t"
    "neg_sites\tneg_sites_per_kb\tneg_regions_with_site\tneg_fraction_with_site\tfold\tp_value\n";

TEST(Enrichment, TiersOfRankedRegionsAgainstTheNegatives) {
  ScratchFolder folder;
  WriteEnrichmentFixture(folder);
  const ToolRun run = RunTool("sitescan_word_curve", {"-m", folder / "acgt.cons", "-gd", folder / "genome", "-i",
                                                      folder / "pos.cod", "-n", folder / "neg.cod", "-s", "2", "-o",
                                                      folder / "curve.txt", "-mc", "0", "-md", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  // Tier 1: 4 of the 6 sites on half the bases: P(X >= 4), X ~ Bin(6, 1/2)
  // = 22/64. Tier 2: no site, P(X >= 0) = 1.
  EXPECT_EQ(ReadFile(folder / "curve.txt"), std::string("#tier\tfirst\tlast\t") + kComparisonHeader +
                                                "1\t1\t2\t2\t20\t4\t200\t2\t1\t2\t20\t2\t100\t1\t0.5\t2\t0.34375\n"
                                                "2\t3\t4\t2\t20\t0\t0\t0\t0\t2\t20\t2\t100\t1\t0.5\t0\t1\n");
}

TEST(Enrichment, EveryListedMotifFromTheListsFolder) {
  ScratchFolder folder;
  WriteEnrichmentFixture(folder);
  WriteFile(folder / "words.consl", "acgt.cons\t0\t0\n\n# none anywhere\ngggg.cons 1 0\n");
  const ToolRun run = RunTool("sitescan_word_levels", {"-mr", folder / "words.consl", "-gd", folder / "genome", "-i",
                                                       folder / "pos.cod", "-n", folder / "neg.cod", "-o",
                                                       folder / "levels.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  // 4 of 6 sites on 40 of 60 bases: P(X >= 4), X ~ Bin(6, 2/3) = 496/729.
  // GGGG, even with one mismatch, is found on neither strand.
  EXPECT_EQ(ReadFile(folder / "levels.txt"), std::string("#motif\tthreshold\t") + kComparisonHeader +
                                                 "acgt\t0/0\t4\t40\t4\t100\t2\t0.5\t2\t20\t2\t100\t1\t0.5\t1\t0.680384\n"
                                                 "gggg\t1/0\t4\t40\t0\t0\t0\t0\t2\t20\t0\t0\t0\t0\tNA\t1\n");
}

TEST(SiteClusters, ChainSitesWithinTheWindowAndBreakAtAWiderGap) {
  ScratchFolder folder;
  // By start on chrA: 100, 150, 200 chain (50 apart); 251 is 51 after 200
  // and stands alone; 400 and 450 chain; chrB's site is alone.
  WriteFile(folder / "sites.cod",
            "#id\tchr\tstart\tend\tstrand\tmotif\n"
            "a\tchrA\t100\t105\t+\tM1\n"
            "c\tchrA\t200\t205\t+\tM1\n"
            "b\tchrA\t150\t160\t-\tM2\n"
            "d\tchrA\t251\t256\t+\tM1\n"
            "e\tchrA\t400\t405\t+\tM2\n"
            "f\tchrA\t450\t455\t+\tM2\n"
            "g\tchrB\t460\t465\t+\tM2\n");
  ToolRun run = RunTool("sitescan_clusters", {"-i", folder / "sites.cod", "-o", folder / "c.cod", "-w", "50", "-r", "0"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "c.cod"),
            "#id\tchr\tstart\tend\tstrand\tmotif\tcluster\n"
            "a\tchrA\t100\t105\t+\tM1\tcluster1\n"
            "b\tchrA\t150\t160\t-\tM2\tcluster1\n"
            "c\tchrA\t200\t205\t+\tM1\tcluster1\n"
            "e\tchrA\t400\t405\t+\tM2\tcluster2\n"
            "f\tchrA\t450\t455\t+\tM2\tcluster2\n");
  EXPECT_EQ(ReadFile(folder / "c.cod.cluster.cod"),
            "#id\tchr\tstart\tend\tstrand\tsites\tmotifs\n"
            "cluster1\tchrA\t100\t205\t.\t3\t2\n"
            "cluster2\tchrA\t400\t455\t.\t2\t1\n");
  // Asking for two different motifs drops the second cluster.
  run = RunTool("sitescan_clusters", {"-i", folder / "sites.cod", "-o", folder / "c.cod", "-w", "50", "-r", "2"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "c.cod.cluster.cod"),
            "#id\tchr\tstart\tend\tstrand\tsites\tmotifs\ncluster1\tchrA\t100\t205\t.\t3\t2\n");
}

TEST(FlankConservation, OffsetsRunAlongTheSitesStrand) {
  ScratchFolder folder;
  // Score = position - 1; position 6 has none.
  std::string scores;
  for (int i = 0; i < 20; ++i) scores += static_cast<char>(i);
  scores[5] = static_cast<char>(255);
  WriteGenome(folder, {{"chrA", std::string(20, 'A')}}, {{"chrA", scores}});
  // A '-' site at 1-2: its centre is 2 (right of the middle), offsets -2..2
  // are positions 4, 3, 2, 1 and 0 (off the chromosome). A '+' site at 5-7:
  // centre 6, positions 4..8, 6 without a score.
  WriteFile(folder / "sites.cod", "s1\tchrA\t1\t2\t-\ns2\tchrA\t5\t7\t+\n");
  const ToolRun run = RunTool("sitescan_flank_cons", {"-i", folder / "sites.cod", "-o", folder / "f.txt", "-w", "2",
                                                      "-s", "synthetic", "-gd", folder / "genome/", "-cd", folder / "cons"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "f.txt"),
            "#offset\tmean_score\tsites\n"
            "-2\t3\t2\n"    // 3 and 3
            "-1\t3\t2\n"    // 2 and 4
            "0\t1\t1\n"     // 1; position 6 unscored
            "1\t3\t2\n"     // 0 and 6
            "2\t7\t1\n");   // off the chromosome; 7
}

TEST(RegionStats, ReadsAgainstControlSitesAndOverlaps) {
  ScratchFolder folder;
  WriteGenome(folder, {{"chrA", std::string(60, 'A')}});
  // Three reads and three control reads: r1 holds two reads and no control
  // read, r2 one of each.
  WriteFile(folder / "reads.aln", "chrA\t3\t+\nchrA\t8\t-\nchrA\t25\t+\n");
  WriteFile(folder / "control.aln", "chrA\t22\t+\nchrA\t50\t+\nchrA\t55\t-\n");
  for (const char* name : {"reads", "control"}) {
    const ToolRun signal = RunTool("reads_to_signal", {"-i", folder / (std::string(name) + ".aln"), "-o",
                                                       folder / (std::string(name) + ".bar")});
    ASSERT_EQ(signal.status, 0) << signal.output;
  }
  WriteFile(folder / "regions.cod", "r1\tchrA\t1\t10\t+\nr2\tchrA\t21\t30\t+\n");
  // One site inside r1, one across its end; a secondary region over r2.
  WriteFile(folder / "sites.cod", "s1\tchrA\t4\t6\t+\ns2\tchrA\t9\t12\t+\n");
  WriteFile(folder / "secondary.cod", "c1\tchrA\t28\t40\t+\n");
  std::vector<std::string> arguments = {"-b", folder / "regions.cod", "-d", folder.path().string() + "/", "-o", "Stats",
                                        "-e", "0", "-g", folder / "genome/", "-c", folder / "secondary.cod",
                                        "-s1", folder / "reads.bar", "-s2", folder / "control.bar",
                                        "-m", folder / "sites.cod"};
  ToolRun run = RunTool("bindingStats", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  // r1: 2 of 2 reads against a share of 1/2: 1/4. r2: P(X >= 1) = 3/4.
  const std::string header = "#id\tchr\tstart\tend\tstrand\treads\tcontrol\tfold\tp_value\tsites_1\tsecondary\n";
  const std::string r1 = "r1\tchrA\t1\t10\t.\t2\t0\tNA\t0.25\t1\t0\n";
  EXPECT_EQ(ReadFile(folder / "Stats.cod"), header + r1 + "r2\tchrA\t21\t30\t.\t1\t1\t1\t0.75\t0\t1\n");
  arguments.insert(arguments.end(), {"-t", "1"});
  run = RunTool("bindingStats", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "Stats.cod"), header + r1);
}

struct BadMotifInput {
  const char* label;
  const char* tool;
  std::vector<std::string> arguments;  // FOLDER stands for the scratch folder, here and in
  const char* message;                 // the message expected in the output
};

void PrintTo(const BadMotifInput& c, std::ostream* out) { *out << c.label; }

class BadMotifInputRefused : public ::testing::TestWithParam<BadMotifInput> {};

TEST_P(BadMotifInputRefused, WithAMessageAndNoOutput) {
  const BadMotifInput& c = GetParam();
  ScratchFolder folder;
  WriteGenome(folder, {{"chrA", "ACGTACGTAC"}});
  WriteFile(folder / "bad.mat", "1 2 3 4\n1 2 3\n");
  WriteFile(folder / "m.mat", kMatrix);
  WriteFile(folder / "list.matl", "m.mat\t10\nmissing.mat\t10\n");
  WriteFile(folder / "in.fa", ">s\nACGT\n");
  WriteFile(folder / "regions.cod", "r1\tchrA\t1\t10\t+\n");
  std::filesystem::create_directory(folder / "bg");
  WriteFile(folder / "bg/model.txt", "order\t3\nstep\t1000\nwindow\t10000\n");
  auto inFolder = [&](std::string text) {
    for (std::size_t at; (at = text.find("FOLDER")) != std::string::npos;) text.replace(at, 6, folder.path().string());
    return text;
  };
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments) arguments.push_back(inFolder(argument));
  const ToolRun run = RunTool(c.tool, arguments);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(inFolder(c.message)), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

const BadMotifInput kBadMotifInputs[] = {
    {"matrix_row_of_three", "sitescan_pwm_fa",
     {"-m", "FOLDER/bad.mat", "-d", "FOLDER", "-i", "in.fa", "-o", "FOLDER/out", "-r", "1", "-b", "0"},
     "bad.mat:2: a matrix row needs four numbers (A C G T), this one has 3"},
    {"list_names_a_missing_file", "sitescan_pwm_levels",
     {"-mr", "FOLDER/list.matl", "-gd", "FOLDER/genome", "-i", "FOLDER/regions.cod", "-n", "FOLDER/regions.cod",
      "-o", "FOLDER/out", "-b", "0", "-bt", "region"},
     "FOLDER/list.matl:2: the motif file FOLDER/missing.mat does not exist"},
    {"unknown_background_folder", "sitescan_pwm_db",
     {"-m", "FOLDER/m.mat", "-gd", "FOLDER/genome", "-i", "FOLDER/regions.cod", "-o", "FOLDER/out", "-r", "1",
      "-b", "3", "-bt", "genome", "-bd", "FOLDER/S1000_W10000_ORDER3", "-bs", "1000"},
     "S1000_W10000_ORDER3: the background folder does not exist"},
    {"background_folder_of_another_order", "sitescan_pwm_db",
     {"-m", "FOLDER/m.mat", "-gd", "FOLDER/genome", "-i", "FOLDER/regions.cod", "-o", "FOLDER/out", "-r", "1",
      "-b", "2", "-bt", "genome", "-bd", "FOLDER/bg", "-bs", "1000"},
     "FOLDER/bg: the background folder holds order 3 with step 1000, not order 2 with step 1000"},
};

INSTANTIATE_TEST_SUITE_P(Motifs, BadMotifInputRefused, ::testing::ValuesIn(kBadMotifInputs),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
