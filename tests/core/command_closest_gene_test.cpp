/*
 * Tests the closest-gene command with an installed annot_nearest tool. Each test fills the
 * command's form and runs it through the fixture. It then inspects the recorded tool calls, the
 * commands log, the project's region list, the opened tables and messages, and the settings file
 * bound in SetUp. The check test fixes which validation message wins when several apply, and shows
 * that a failed check neither runs the tool nor stores settings.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "region_command_cases.h"

namespace korvan {
namespace {

using testing::FormCase;
using testing::ReadFile;

// Adds the annot_nearest tool and a per-test settings file on top of the shared region command
// fixture.
class ClosestGene : public testing::RegionCommandTest {
 protected:
  void SetUp() override {
    RegionCommandTest::SetUp();
    // The tool configuration names -o as the output switch; the tests that expect the output to be
    // added and opened run with it.
    InstallTool("annot_nearest", "outputs=-o\n");
    // Binding settings to a new scratch file means Settings() shows only what this test's runs
    // stored, and it stays "" until an OK is accepted.
    project.settings().Bind(scratch.path() + "p.kvs.dd");
  }
  // Returns the raw settings text, so whole sections and keys can be compared as one string.
  std::string Settings() { return ReadFile(scratch.path() + "p.kvs.dd"); }
};

// The defaults are checked inside the form callback: both maxUp and maxDown start at 100000000 and
// reach the tool unchanged as -up and -down.
TEST_F(ClosestGene, RunsInTheCurrentFolderAndAddsAndOpensItsRegions) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  CItem* peaks = AddCod("my peaks.cod");
  const std::string output = scratch.Folder("out dir") + "near.cod";

  // RunPreselected picks the genome and regions and types the output under "OututFile";
  // std::nullopt means no check refused OK.
  ASSERT_EQ(RunPreselected(cmd::ClosestGene, genome, peaks, "OututFile", output,
                           [](Form& form) {
                             EXPECT_EQ(form["maxUp"].number, 100000000);
                             EXPECT_EQ(form["maxDown"].number, 100000000);
                           }),
            std::nullopt);
  // The expected argument list has -dt 0 for this genome's type and -r 0 for the default Distance
  // choice. The annotation path is the genome's database folder plus annotation/refGene.txt.
  EXPECT_EQ(
      OnlyCallOf("annot_nearest"),
      (std::vector<std::string>{"-d", genome->databaseFolder + "annotation/refGene.txt", "-dt", "0",
                                "-s", "human", "-i", peaks->filePath, "-o", output, "-r", "0",
                                "-up", "100000000", "-down", "100000000"}));
  // Both paths contain a blank ("my peaks.cod", "out dir"), and the log shows each one in double
  // quotes.
  EXPECT_NE(
      ReadFile(work + "commands.log").find("-i \"" + peaks->filePath + "\" -o \"" + output + "\""),
      std::string::npos);

  // Two regions: the preselected input and the tool's output.
  EXPECT_EQ(project.RegionsCOD().size(), 2u);
  testing::ExpectAddedAndOpened(project.RegionsCOD(), platform, output, "near.cod", TableKind::COD);
}

// The species "Mus musculus" arrives as two separate arguments, Mus and musculus, after -s.
TEST_F(ClosestGene, PassesTheDistanceChoiceAndTheSpeciesUnquoted) {
  CGenomeDatabaseItem* genome = AddGenome("mm8", "Mus musculus", types::REFLOCUS);
  EXPECT_EQ(Run(cmd::ClosestGene,
                [&](Form& form) {
                  form["Genome"].item = genome;
                  testing::UseExternalRegions(form, work + "in.cod");
                  form["OututFile"].text = work + "out.cod";
                  // Distance 5 reaches the tool as -r 5. -dt becomes 2 here because the genome was
                  // added with types::REFLOCUS.
                  form["Distance"].number = 5;
                  form["maxUp"].number = 5000;
                  form["maxDown"].number = 200;
                }),
            std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{
                                    "-d", genome->databaseFolder + "annotation/refGene.txt", "-dt",
                                    "2", "-s", "Mus", "musculus", "-i", work + "in.cod", "-o",
                                    work + "out.cod", "-r", "5", "-up", "5000", "-down", "200"}));
}

// Each case fills only enough to reach one check, so the expected message shows which check comes
// first.
TEST_F(ClosestGene, ChecksTheRegionsBeforeTheGenomeAndNeverTheOutput) {
  CGenomeDatabaseItem* good = AddGenome("hg18", "human");
  CGenomeDatabaseItem* bare = AddGenome("bare", "y");
  // Removing the default annotation sub-item makes this genome fail the annotation check.
  bare->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, nullptr);
  // A genome of types::TXT gets past the default-annotation check but is refused as an
  // unrecognized annotation.
  CGenomeDatabaseItem* strange = AddGenome("odd", "x", types::TXT);
  const auto external = [](Form& f) { testing::UseExternalRegions(f, ""); };

  // The first case clears the genome while no regions are chosen, and the regions message wins:
  // regions are checked before the genome.
  const std::vector<FormCase> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "No regions selected!"},
      {[&](Form& f) {
         external(f);
         f["Genome"].item = nullptr;
       },
       "No genomes selected!"},
      {[&](Form& f) {
         external(f);
         f["Genome"].item = bare;
       },
       "No default annotation available!"},
      {[&](Form& f) {
         external(f);
         f["Genome"].item = strange;
       },
       "Unrecognized annotation!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::ClosestGene, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
  // Settings() stays "" across all four refused runs.
  EXPECT_EQ(Settings(), "") << "nothing is stored while a check fails";

  // An empty external path and an empty output both pass: the tool is run.
  EXPECT_EQ(Run(cmd::ClosestGene,
                [&](Form& f) {
                  external(f);
                  f["Genome"].item = good;
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().size(), 1u);
}

// Covers which form values are stored after an accepted OK and which come back on the next
// opening.
TEST_F(ClosestGene, KeepsItsSettingsAfterOkButNotTheDistanceChoice) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  project.SetDefaultGenome(genome);
  // No regions are chosen, so this OK is refused despite the default genome; its output and maxUp
  // must not be stored.
  Run(cmd::ClosestGene, [&](Form& f) {
    f["OututFile"].text = work + "x.cod";
    f["maxUp"].number = 7;
  });
  EXPECT_EQ(Settings(), "") << "a refused OK stores nothing";

  ASSERT_EQ(Run(cmd::ClosestGene,
                [&](Form& f) {
                  testing::UseExternalRegions(f, work + "in.cod");
                  f["OututFile"].text = work + "out.cod";
                  f["Distance"].number = 2;
                  f["maxUp"].number = 5000;
                  f["maxDown"].number = 300;
                }),
            std::nullopt);
  // The stored section holds the output and region path with a 0 suffix, plus maxUp and maxDown;
  // Distance has no key.
  EXPECT_EQ(Settings(), "[HTSGetNearestGene]\nOututFile0=" + work + "out.cod\nRegionFileParam0=" +
                            work + "in.cod\nmaxUp=5000\nmaxDown=300\n");

  // A third run only reopens the dialog to read what was loaded; clearing Genome makes it refuse,
  // so no tool runs.
  Run(cmd::ClosestGene, [&](Form& f) {
    EXPECT_EQ(f["OututFile"].text, work + "out.cod");
    EXPECT_EQ(f["maxUp"].number, 5000);
    EXPECT_EQ(f["maxDown"].number, 300);
    EXPECT_EQ(f["Distance"].number, 0) << "the distance definition starts at its default";
    EXPECT_EQ(f["RegionFile"].number, 0);
    EXPECT_EQ(f["RegionFile"].text, "") << "the stored region path is not shown again";
    f["Genome"].item = nullptr;
  });
}

// No genome was added in this test, so the command stops before the form appears and only shows a
// message.
TEST_F(ClosestGene, WithoutGenomesNoDialogOpens) {
  bool opened = false;
  auto command = CreateCommand(cmd::ClosestGene);
  // The callback would set opened and report OK pressed; the test expects it is never called.
  RunCommandFlow(*command, Context(), [&](Command&, Form&) { return opened = true; });
  EXPECT_FALSE(opened);
  EXPECT_EQ(platform.messages, std::vector<std::string>{
                                   "Invalid operation: there are no available genome databases!"});
  // No refresh follows the refusal.
  EXPECT_EQ(platform.refreshes, 0);
}

}  // namespace
}  // namespace korvan
