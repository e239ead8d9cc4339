// The sequence database: the folder built from plain and gzip FASTA of any
// line width, and Get Sequence with its strand, layout and name options,
// with conservation scores in each format, and with regions it cannot
// place.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

const std::vector<std::string> kDatabaseFiles = {"chrA.sq", "chrB.sq", "chrlen.txt", "chrlist.cod", "chrlist.txt"};

TEST(SequenceDatabase, IsBuiltFromTheFastaFilesTheListNames) {
  ScratchFolder folder;
  // A width of 10 with repeats and IUPAC letters; a gzip file with CR LF,
  // a blank line and a description.
  const ToolRun run = RunTool("seqdb_build", {"-d", Fixture("seqdb_source") + "/", "-o", folder.path().string() + "/"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(folder.Files(), kDatabaseFiles);
  for (const auto& name : kDatabaseFiles) {
    EXPECT_EQ(ReadFile(folder / name), ReadFile(Fixture("seqdb/" + name))) << name;
  }
}

TEST(SequenceDatabase, AChromosomeWithoutFastaFailsAndWritesNothing) {
  ScratchFolder folder;
  const std::string source = folder / "source";
  const std::string target = folder / "db";
  std::filesystem::create_directory(source);
  WriteFile(source + "/chrlist.txt", "chrA\nchrZ\n");
  WriteFile(source + "/chrA.fa", ">chrA\nACGT\n");
  const ToolRun run = RunTool("seqdb_build", {"-d", source, "-o", target});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("no FASTA file for the chromosome chrZ"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(target + "/chrlist.txt"));
  EXPECT_FALSE(std::filesystem::exists(target + "/chrZ.sq"));
}

struct Fetch {
  const char* label;
  std::vector<std::string> options;  // after the rule
  const char* rule;
  const char* expected;
};

void PrintTo(const Fetch& c, std::ostream* out) { *out << c.label; }

class FetchedSequences : public ::testing::TestWithParam<Fetch> {};

TEST_P(FetchedSequences, EqualTheExpectedFastaWithTheUnplaceableReportedById) {
  const Fetch& c = GetParam();
  ScratchFolder folder;
  const std::string output = folder / "out.fa";
  std::vector<std::string> arguments = {"-d", Fixture("seqdb"), "-s", "demo", "-i", Fixture("fetch_regions.cod"),
                                        "-o", output, "-r", c.rule};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ToolRun run = RunTool("seqdb_fetch", arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(output), ReadFile(Fixture(c.expected)));
  // f4 lies on a chromosome the genome lacks, f5 runs past chrB's end.
  EXPECT_NE(run.output.find("region f4 left out: chromosome chrC is not in the genome"), std::string::npos);
  EXPECT_NE(run.output.find("region f5 left out: it runs past the end of chrB (20 bases)"), std::string::npos);
  EXPECT_NE(run.output.find("4 sequences written, 2 regions left out"), std::string::npos) << run.output;
}

const Fetch kFetches[] = {
    // '-' regions reverse-complemented, case kept; 60 bases a line.
    {"by_strand", {}, "genebase", "fetch.genebase.fa"},
    // Every region on '+'; one line a record; names with their place.
    {"by_assembly_one_line_extended", {"-n", "-e"}, "assemblybase", "fetch.assembly.n.e.fa"},
};

INSTANTIATE_TEST_SUITE_P(Options, FetchedSequences, ::testing::ValuesIn(kFetches),
                         [](const auto& info) { return std::string(info.param.label); });

struct ScoreFormat {
  const char* format;
  const char* expected;
};

void PrintTo(const ScoreFormat& c, std::ostream* out) { *out << c.format; }

class FetchedScores : public ::testing::TestWithParam<ScoreFormat> {};

// chrA's scores are its 0-based positions, none at positions 3 and 4;
// chrB has no score file.
const char kScoreRegions[] =
    "#id\tchr\tstart\tend\tstrand\nc1\tchrA\t2\t5\t+\nc2\tchrA\t9\t11\t-\nc3\tchrB\t1\t2\t+\nc4\tchrC\t1\t2\t+\n";

TEST_P(FetchedScores, LieBesideTheFastaInSequenceOrder) {
  ScratchFolder folder;
  WriteFile(folder / "regions.cod", kScoreRegions);
  const ToolRun run =
      RunTool("seqdb_fetch_cons", {"-d", Fixture("seqdb"), "-c", Fixture("conservation"), "-s", "demo", "-i",
                                   folder / "regions.cod", "-o", folder.path().string(), "-a", "seq.fa", "-r",
                                   "genebase", "-f", GetParam().format});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(folder / "seq.fa"), ">c1\nCGTA\n>c2\ncgt\n>c3\nGG\n");
  EXPECT_EQ(ReadFile(folder / (std::string("seq.fa.") + GetParam().format)), GetParam().expected);
  EXPECT_NE(run.output.find("region c4 left out"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("no conservation scores for chrB"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FetchedScores,
    ::testing::Values(ScoreFormat{"cs", ">c1\n1 NA NA 4\n>c2\n10 9 8\n>c3\nNA NA\n"},
                      ScoreFormat{"txt",
                                  "#id\tchr\tpos\tbase\tscore\nc1\tchrA\t2\tC\t1\nc1\tchrA\t3\tG\tNA\n"
                                  "c1\tchrA\t4\tT\tNA\nc1\tchrA\t5\tA\t4\nc2\tchrA\t11\tc\t10\n"
                                  "c2\tchrA\t10\tg\t9\nc2\tchrA\t9\tt\t8\nc3\tchrB\t1\tG\tNA\nc3\tchrB\t2\tG\tNA\n"},
                      ScoreFormat{"bed",
                                  "chrA\t1\t2\tc1\t1\t+\nchrA\t4\t5\tc1\t4\t+\nchrA\t10\t11\tc2\t10\t-\n"
                                  "chrA\t9\t10\tc2\t9\t-\nchrA\t8\t9\tc2\t8\t-\n"}),
    [](const auto& info) { return std::string(info.param.format); });

}  // namespace
}  // namespace korvan::tools::test
