/*
 * Tests the Get Location Summary command, run through a fake annot_location_summary tool. The
 * tests check the full command line and its quoting, that the result is added as a text table
 * rather than a region file, and the order in which the form's checks refuse. The region fixture
 * supplies the preselected run helper and the shared region-then-output refusal cases.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "region_command_cases.h"

namespace korvan {
namespace {

using testing::FormCase;
using testing::ReadFile;

class LocationSummary : public testing::RegionCommandTest {
 protected:
  void SetUp() override {
    RegionCommandTest::SetUp();
    // The conf names -o as the tool's output option; the first test then finds that output path
    // added and opened as a table.
    InstallTool("annot_location_summary", "outputs=-o\n");
  }
};

// The tool is named by its quoted path (the tool folder has a blank) and,
// unlike the annotation commands, the species is quoted too.
TEST_F(LocationSummary, QuotesToolAndSpeciesAndAddsAndOpensATextTable) {
  // A REFLOCUS annotation, so -dt is 2. The species contains a blank, to show it is passed as a
  // single argument.
  CGenomeDatabaseItem* genome = AddGenome("hg18", "Homo sapiens", types::REFLOCUS);
  CItem* peaks = AddCod("my peaks.cod");
  const std::string output = scratch.Folder("out dir") + "where.txt";

  ASSERT_EQ(RunPreselected(cmd::GetLocationSummary, genome, peaks, "OutputFile", output),
            std::nullopt);
  EXPECT_EQ(OnlyCallOf("annot_location_summary"),
            (std::vector<std::string>{"-d", genome->databaseFolder + "annotation/refGene.txt",
                                      "-dt", "2", "-s", "Homo sapiens", "-i", peaks->filePath, "-o",
                                      output, "-r", "0"}));
  EXPECT_NE(ReadFile(work + "commands.log").find(" >> \"" + tools + "annot_location_summary\" -d "),
            std::string::npos);

  EXPECT_EQ(project.RegionsCOD().size(), 1u) << "the summary is no region file";
  EXPECT_EQ(project.TextTables().size(), 1u);
  testing::ExpectAddedAndOpened(project.TextTables(), platform, output, "where.txt",
                                TableKind::TXT);
}

TEST_F(LocationSummary, ChecksGenomeAnnotationRegionsAndOutputInOrder) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human", types::REFFLAT);
  CGenomeDatabaseItem* bare = AddGenome("bare", "y");
  bare->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, nullptr);
  CGenomeDatabaseItem* strange = AddGenome("odd", "x", types::TXT);
  // Genome checks come first: no genome, then a genome whose default annotation was removed, then
  // one whose annotation type the command does not recognise.
  std::vector<FormCase> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {[&](Form& f) { f["Genome"].item = bare; },
       "No default annotation available, please update your genome database or its settings!"},
      {[&](Form& f) { f["Genome"].item = strange; }, "Unrecognized annotation!"},
  };
  // The shared region and output cases are appended after the genome cases, so the whole list runs
  // in check order.
  for (auto& c : testing::RegionThenOutputCases(genome, work + "in.cod")) cases.push_back(c);
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::GetLocationSummary, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());

  ASSERT_EQ(Run(cmd::GetLocationSummary,
                [&](Form& f) {
                  f["Genome"].item = genome;
                  testing::UseExternalRegions(f, work + "in.cod");
                  f["OutputFile"].text = work + "out.txt";
                }),
            std::nullopt);
  // The arguments begin -d, path, -dt, type, so index 3 holds the annotation type code.
  EXPECT_EQ(ToolCalls().at(0).arguments.at(3), "1") << "REFFLAT is type 1";
}

}  // namespace
}  // namespace korvan
