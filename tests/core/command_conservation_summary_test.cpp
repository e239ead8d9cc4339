/*
 * Tests the conservation summary command with an installed cons_region_summary tool and a genome
 * whose default conservation score set has a csstat.txt statistics file. The cut-off passed after
 * -c comes from that file when the top-percent choice is used, or from the typed minimum score
 * otherwise. When the file cannot be opened, -0.010000 is passed and an error is reported. The
 * checks run in a fixed order, and a refused OK neither computes the cut-off nor runs the tool.
 */
#include <cstdio>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "source_file_error.h"

namespace korvan {
namespace {

using testing::CommandTest;

// Sets up one genome with a default conservation set and makes it the project default, so the form
// preselects it.
class ConservationSummary : public CommandTest {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  std::string scores;  // the default conservation score set's folder

  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("cons_region_summary", "outputs=-o\n");
    genome = AddGenome("hg18", "human");
    auto& conservation = genome->subList(CGenomeDatabaseItem::Conservation);
    // The score folder's name has a blank; it reaches the tool after -cd as one argument.
    scores = scratch.Folder("genomes/hg18/cons phast");
    genome->SetDefaultSubItem(CGenomeDatabaseItem::Conservation,
                              conservation.AppendNew(types::GENOMECONS, "phast", scores));
    // Total 100: the scores below 5 make up 90.
    scratch.Write("genomes/hg18/cons phast/csstat.txt", "50\n20\n10\n5\n5\n3\n2\n2\n1\n1\n1\n");
    // As the project default, this genome is what form["Genome"] starts with in every test.
    project.SetDefaultGenome(genome);
  }

  // The value the tool received after -c.
  std::string CutoffPassed() { return ToolCalls().back().arguments.at(7); }
};

TEST_F(ConservationSummary, RunsWithoutWorkingFolderAndAddsAndOpensTheRegions) {
  // The database folder reaches the tool with its separator even when the
  // genome keeps it without one.
  const std::string databaseFolder = genome->databaseFolder;
  // Drops the trailing separator; the expected argument still uses the saved folder, which has it.
  genome->databaseFolder.pop_back();
  CItem* peaks = AddCod("my peaks.cod");
  // The current item becomes the form's preselected RegionFile.
  project.SetCurrentItem(peaks);
  const std::string output = scratch.Folder("out dir") + "cons.cod";

  EXPECT_EQ(Run(cmd::GetConservationSummary, [&](Form& form) {
              EXPECT_EQ(form["Genome"].item, genome);
              EXPECT_EQ(form["RegionFile"].item, peaks);
              EXPECT_EQ(form["CutoffType"].number, 0);
              EXPECT_EQ(form["TopPercent"].real, 10);
              EXPECT_EQ(form["MinScore"].real, 40);
              form["OutputFile"].text = output;
            }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "cons_region_summary");
  EXPECT_NE(korvan::testing::ReadFile(work + "commands.log").find("cons_region_summary\" -gd "),
            std::string::npos)
      << "logged in the current folder, not the output's";
  // -c 5.000000 comes from the statistics file: with the total of 100 and 90 below score 5, the
  // top 10 percent (3+2+2+1+1+1 = 10) starts at 5.
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-gd", databaseFolder, "-i", peaks->filePath, "-o", output,
                                      "-c", "5.000000", "-cd", scores}));
  ASSERT_EQ(project.RegionsCOD().size(), 2u);
  EXPECT_EQ(project.RegionsCOD()[1]->name, "cons.cod");
  EXPECT_EQ(project.RegionsCOD()[1]->filePath, output);
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ConservationSummary, CutoffFromTheStatisticsFileOrAsTyped) {
  struct Case {
    int type;
    double topPercent, minScore;
    bool statistics;
    std::string passed;
  };
  // With TopPercent 50, the scores below 1 hold 50 of 100, so the cut-off is 1. A typed MinScore
  // of 0 is passed as -0.01. A typed 40.5 is passed as it is.
  const std::vector<Case> cases = {
      {0, 10, 40, true, "5.000000"},
      {0, 50, 40, true, "1.000000"},
      {1, 10, 0, true, "-0.010000"},  // 0 would leave out the positions of score 0
      {1, 10, 40.5, true, "40.500000"},
      {0, 10, 40, false, "-0.010000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passed);
    // Only the last case removes the file, so every earlier case still reads it.
    if (!c.statistics) std::remove((scores + "csstat.txt").c_str());
    // Clearing the errors lets each case compare only its own report.
    platform.errors.clear();
    EXPECT_EQ(Run(cmd::GetConservationSummary,
                  [&](Form& f) {
                    // RegionFile number 1 selects the typed path instead of a project item.
                    f["RegionFile"].number = 1;
                    f["RegionFile"].text = work + "in.cod";
                    f["OutputFile"].text = work + "out.cod";
                    f["CutoffType"].number = c.type;
                    f["TopPercent"].real = c.topPercent;
                    f["MinScore"].real = c.minScore;
                  }),
              std::nullopt)
        << "an unreadable statistics file does not keep the dialog open";
    EXPECT_EQ(CutoffPassed(), c.passed);
    // The missing-file case reports exactly one error, naming the statistics file's full path.
    EXPECT_EQ(platform.errors, c.statistics ? std::vector<std::string>{}
                                            : std::vector<std::string>{CannotOpenSourceText(
                                                  scores + "csstat.txt")});
  }
}

TEST_F(ConservationSummary, ChecksInOrder) {
  // This genome has no default conservation set, which trips the second check.
  CGenomeDatabaseItem* bare = AddGenome("bare", "x");
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  // The empty fill keeps the default genome but no regions, since this test sets no current item.
  // Choosing an external path with no text gives the same regions message.
  const std::vector<Case> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {[&](Form& f) { f["Genome"].item = bare; },
       "Please specify a default conservation score by clicking <Advanced> button!"},
      {[](Form&) {}, "Please specify a collection of genomic regions!"},
      {[](Form& f) { f["RegionFile"].number = 1; }, "Please specify a collection of genomic regions!"},
      {[&](Form& f) {
         f["RegionFile"].number = 1;
         f["RegionFile"].text = work + "in.cod";
       },
       "Please specify an output file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::GetConservationSummary, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
  // No message is shown for any refused case, because the statistics file is read only after every
  // check passes.
  EXPECT_TRUE(platform.messages.empty()) << "the cut-off is computed only once the checks pass";
}

}  // namespace
}  // namespace korvan
