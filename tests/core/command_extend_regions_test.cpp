/*
 * Tests the extend-regions command with an installed interval_extend tool. It covers the argument
 * order, the default extension of 100 on each side, the strand definition passed as -t, and the
 * order of the genome, region and output checks, which reuse the shared region-then-output cases.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "region_command_cases.h"

namespace korvan {
namespace {

using testing::FormCase;

class ExtendRegions : public testing::RegionCommandTest {
 protected:
  void SetUp() override {
    RegionCommandTest::SetUp();
    InstallTool("interval_extend", "outputs=-o\n");
  }
};

TEST_F(ExtendRegions, RunsWithTheGenomeFolderAndAddsAndOpensTheRegions) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  // The database folder gets a name with a blank, and -d passes it as one argument.
  genome->databaseFolder = scratch.Folder("genome db/hg18");
  CItem* peaks = AddCod("my peaks.cod");
  const std::string output = scratch.Folder("out dir") + "wide.cod";

  ASSERT_EQ(RunPreselected(cmd::ExtendRegions, genome, peaks, "OutputFile", output), std::nullopt);
  // The defaults are 100 on both sides, -t 0, -cn 0 and -a 0; the species follows -s.
  EXPECT_EQ(OnlyCallOf("interval_extend"),
            (std::vector<std::string>{"-i", peaks->filePath, "-l", "100", "-r", "100", "-t", "0",
                                      "-d", genome->databaseFolder, "-s", "human", "-cn", "0", "-a",
                                      "0", "-o", output}));
  EXPECT_EQ(project.RegionsCOD().size(), 2u);
  testing::ExpectAddedAndOpened(project.RegionsCOD(), platform, output, "wide.cod", TableKind::COD);
}

TEST_F(ExtendRegions, PassesBothExtensionsAndTheStrandDefinition) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  ASSERT_EQ(Run(cmd::ExtendRegions,
                [&](Form& form) {
                  form["Genome"].item = genome;
                  testing::UseExternalRegions(form, work + "in.cod");
                  form["OutputFile"].text = work + "out.cod";
                  form["LeftExtension"].number = 0;
                  form["RightExtension"].number = 2500;
                  form["Definition"].number = 1;
                }),
            std::nullopt);
  const auto arguments = ToolCalls().at(0).arguments;
  // Only the first eight arguments are compared: the input, both extensions and the strand
  // definition.
  EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 8),
            (std::vector<std::string>{"-i", work + "in.cod", "-l", "0", "-r", "2500", "-t", "1"}));
}

TEST_F(ExtendRegions, ChecksGenomeRegionsAndOutputInOrder) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  std::vector<FormCase> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"}};
  // The shared cases go after the genome case, so a missing genome is reported before any region
  // or output problem.
  for (auto& c : testing::RegionThenOutputCases(genome, work + "in.cod")) cases.push_back(c);
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::ExtendRegions, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
}

}  // namespace
}  // namespace korvan
