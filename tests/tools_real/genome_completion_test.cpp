// korvan-cli genome add-annotation / add-conservation with the real tools:
// the description file gains its entries (the first of each kind the
// default), the project holding the database too; bad input leaves the
// description file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

class GenomeCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "install/bin");
    std::filesystem::create_directories(folder_ / "db");
    // Only these two tools are linked into install/bin, each pointing at the tools binary.
    for (const char* tool : {"annot_import", "cons_import"}) {
      std::filesystem::create_symlink(KORVAN_TOOLS, folder_ / ("install/bin/" + std::string(tool)));
    }
    WriteFile(folder_ / "db/chrlist.txt", "chrA\nchrB\n");
    WriteFile(folder_ / "db/chrlen.txt", "20\n10\n");
    // A description with no annotation, gene file or conservation keys, so every such line checked
    // below comes from the commands in the tests.
    WriteFile(folder_ / "db/demo.kvs", "[item1]\ntype=genomedatabase\nspecies=demo\nassembly=d1\n");
  }
  ToolRun Cli(std::vector<std::string> arguments) {
    // Each call prepends the install folder and the project workspace w.kvs, so tests pass only
    // the command.
    arguments.insert(arguments.begin(), {"--install", folder_ / "install", "-w", folder_ / "w.kvs"});
    return RunProgram(arguments, KORVAN_CLI);
  }
  std::string Description() { return ReadFile(folder_ / "db/demo.kvs"); }
  ScratchFolder folder_;
};

// The lines of TEXT from the one starting with FIRST up to the one before LAST.
std::string Between(const std::string& text, const std::string& first, const std::string& last) {
  const auto from = text.find(first);
  // Returns empty when FIRST is absent. When LAST is absent, npos minus the offset still exceeds
  // the remaining length, so substr runs to the end of TEXT.
  return from == std::string::npos ? "" : text.substr(from, text.find(last, from) - from);
}

TEST_F(GenomeCompletion, AddsTablesLociGeneFilesAndScoresWithTheFirstOfEachKindDefault) {
  // Loading the database into the project first lets the test check that w.kvs receives the same
  // entries as the description file.
  ASSERT_EQ(Cli({"load-genome", folder_ / "db/demo.kvs"}).status, 0);
  ToolRun run = Cli({"genome", "add-annotation", folder_ / "db/demo.kvs", "refGene",
                     Fixture("genes/annotation/refGene.txt")});
  ASSERT_EQ(run.status, 0) << run.output;
  run = Cli({"genome", "add-annotation", folder_ / "db/demo.kvs", "refFlat", Fixture("genes/annotation/loci.txt")});
  ASSERT_EQ(run.status, 0) << run.output;
  WriteFile(folder_ / "a.wig", "fixedStep chrom=chrA start=3 step=1\n0.5\n1\n");
  run = Cli({"genome", "add-conservation", folder_ / "db/demo.kvs", "phastCons", folder_ / "a.wig"});
  ASSERT_EQ(run.status, 0) << run.output;

  // Each imported table brings a derived refLocus entry and a gene file, so two tables give
  // annot_num=4 and genefile_num=2. Only the first entry of each list is flagged default, and cds
  // stays empty.
  const std::string expected =
      "annot_path=annotation\nannot_num=4\n"
      "annot_setdefault_1=1\nannot_type_1=refgene\nannot_file_1=refGene.txt\n"
      "annot_setdefault_2=0\nannot_type_2=reflocus\nannot_file_2=refGene.refLocus.txt\n"
      "annot_setdefault_3=0\nannot_type_3=refflat\nannot_file_3=loci.txt\n"
      "annot_setdefault_4=0\nannot_type_4=reflocus\nannot_file_4=loci.refLocus.txt\n"
      "genefile_path=annotation\ngenefile_num=2\ngenefile_setdefault_1=1\ngenefile_file_1=genes.bed12\n"
      "genefile_setdefault_2=0\ngenefile_file_2=loci.genes.bed12\ncds_Path=\ncds_num=0\n"
      "cs_path=conservation\ncs_num=1\ncs_setdefault_1=1\ncs_folder_1=phastCons\n";
  // The compared block runs up to bg_path, so the order of the keys is checked as well as their
  // values.
  EXPECT_EQ(Between(Description(), "annot_path", "bg_path"), expected);
  EXPECT_EQ(Between(ReadFile(folder_ / "w.kvs"), "annot_path", "bg_path"), expected);
  for (const char* file : {"annotation/refGene.txt", "annotation/refGene.refLocus.txt", "annotation/genes.bed12",
                           "annotation/loci.genes.bed12", "conservation/phastCons/chrA.cs",
                           "conservation/phastCons/csstat.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(folder_ / ("db/" + std::string(file)))) << file;
  }
}

struct BadFile {
  const char* label;
  const char* verb;
  const char* what;  // the table type or the set's name
  const char* content;
  const char* message;  // after "FILE:"
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.label; }

// Reuses the GenomeCompletion scratch database and install links, with one BadFile per instance.
class GenomeCompletionRefused : public GenomeCompletion, public ::testing::WithParamInterface<BadFile> {};

TEST_P(GenomeCompletionRefused, LeavesTheDescriptionAsItWas) {
  const BadFile& c = GetParam();
  // Captured before the run so the file can be compared byte for byte afterwards; no load-genome
  // runs here, so only the description is checked.
  const std::string before = Description();
  WriteFile(folder_ / "bad.txt", c.content);
  const ToolRun run = Cli({"genome", c.verb, folder_ / "db/demo.kvs", c.what, folder_ / "bad.txt"});
  EXPECT_EQ(run.status, 1);
  // The tool's message is looked up in db/commands.log rather than in the run's own output, and
  // must name bad.txt followed by its line.
  EXPECT_NE(ReadFile(folder_ / "db/commands.log").find(folder_ / "bad.txt" + ":" + c.message), std::string::npos);
  EXPECT_EQ(Description(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GenomeCompletionRefused,
    ::testing::Values(BadFile{"few_columns", "add-annotation", "refFlat", "GA\tNM_1\tchrA\t+\t10\t20\n",
                              "1: too few columns"},
                      BadFile{"unknown_chromosome", "add-conservation", "phastCons", "chrZ\t0\t5\t0.5\n",
                              "1: chromosome chrZ is not in the genome"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
