/*
 * Tests the neighboring-genes command against a fake annot_neighbors tool, with the dialog's
 * settings bound to a scratch file so that what the command stores can be read back. Each test
 * fills the form through a callback and then checks one or more of these: the message returned,
 * the tool's exact argument list, the COD regions added and opened, and the stored settings text.
 * The tests also cover the order of the validation checks, the choice among several REFLOCUS
 * annotations, and what happens when the project has no genome at all.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "region_command_cases.h"

namespace korvan {
namespace {

using testing::FormCase;
using testing::ReadFile;

class NeighboringGenes : public testing::RegionCommandTest {
 protected:
  void SetUp() override {
    RegionCommandTest::SetUp();
    InstallTool("annot_neighbors", "outputs=-o\n");
    // An unwritten settings file reads back empty, so an empty Settings() result shows that the
    // command stored nothing.
    project.settings().Bind(scratch.path() + "p.kvs.dd");
  }
  std::string Settings() { return ReadFile(scratch.path() + "p.kvs.dd"); }
};

// The genome is created with a REFLOCUS annotation, which is the only kind the command accepts;
// the output folder name contains a blank.
TEST_F(NeighboringGenes, RunsWithTheReflocusAnnotationAndKeepsItsSettings) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human", types::REFLOCUS);
  CItem* peaks = AddCod("my peaks.cod");
  const std::string output = scratch.Folder("out dir") + "neighbours.cod";

  // The callback first checks the dialog defaults (maximum distance 10000000, three genes up and
  // three down) and then changes only nDown. A nullopt result means that every check passed and
  // the dialog closed.
  ASSERT_EQ(RunPreselected(cmd::NeighboringGenes, genome, peaks, "OututFile", output,
                           [](Form& form) {
                             EXPECT_EQ(form["maxDist"].number, 10000000);
                             EXPECT_EQ(form["nUp"].number, 3);
                             EXPECT_EQ(form["nDown"].number, 3);
                             form["nDown"].number = 5;
                           }),
            std::nullopt);
  // Maximum distance reaches the tool as -g, and the changed nDown shows up as -down 5. The
  // annotation path is built from the genome's database folder.
  EXPECT_EQ(OnlyCallOf("annot_neighbors"),
            (std::vector<std::string>{"-d", genome->databaseFolder + "annotation/refGene.txt", "-s",
                                      "human", "-i", peaks->filePath, "-o", output, "-g",
                                      "10000000", "-up", "3", "-down", "5"}));
  // The two regions are the input peaks and the tool's output, which is also opened as a COD
  // table.
  EXPECT_EQ(project.RegionsCOD().size(), 2u);
  testing::ExpectAddedAndOpened(project.RegionsCOD(), platform, output, "neighbours.cod",
                                TableKind::COD);

  // Paths are stored under keys with a 0 suffix, and the numbers under their own names; the
  // changed nDown=5 is stored too.
  EXPECT_EQ(Settings(), "[HTSGetNeighbourGene]\nOututFile0=" + output + "\nRegionFileParam0=" +
                            peaks->filePath + "\nnUp=3\nnDown=5\nmaxDist=10000000\n");
  // The reopened dialog restores the output path and nDown but leaves the region path blank.
  // Clearing the genome makes this run fail its first check, so the tool is not called a second
  // time.
  Run(cmd::NeighboringGenes, [&](Form& form) {
    EXPECT_EQ(form["OututFile"].text, output);
    EXPECT_EQ(form["nDown"].number, 5);
    EXPECT_EQ(form["RegionFile"].text, "") << "the stored region path is not shown again";
    form["Genome"].item = nullptr;
  });
}

// Three kinds of genome are prepared: one with a REFLOCUS annotation, one with only REFGENE, and
// one with no annotation at all.
TEST_F(NeighboringGenes, ChecksInOrderAndStoresNothingUntilAllPass) {
  CGenomeDatabaseItem* reflocus = AddGenome("hg18", "human", types::REFLOCUS);
  CGenomeDatabaseItem* refgene = AddGenome("mm8", "mouse", types::REFGENE);
  CGenomeDatabaseItem* empty = AddGenome("bare", "y");
  // Removing both the default and every child leaves the annotation list empty, which gives the
  // same message as a REFGENE-only genome.
  empty->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, nullptr);
  empty->subList(CGenomeDatabaseItem::Annotation).children.clear();
  const char* noReflocus =
      "No annotation in REFLOCUS format available, please update your genome database!";

  std::vector<FormCase> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {[&](Form& f) { f["Genome"].item = refgene; }, noReflocus},
      {[&](Form& f) { f["Genome"].item = empty; }, noReflocus},
  };
  // The shared region and output cases come after the genome cases and use the valid REFLOCUS
  // genome, so each of them fails on its own field.
  for (auto& c : testing::RegionThenOutputCases(reflocus, work + "in.cod")) cases.push_back(c);
  // Every case has to stop at a check. No tool call and no stored settings prove that nothing ran
  // or was saved before the checks had all passed.
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::NeighboringGenes, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_EQ(Settings(), "");
}

// The annotation sub-list holds a REFGENE default, then three REFLOCUS
// annotations; a later default or current one replaces an earlier choice.
TEST_F(NeighboringGenes, ChoosesTheLastFlaggedReflocusAnnotation) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human", types::REFGENE);
  auto& annotations = genome->subList(CGenomeDatabaseItem::Annotation);
  std::vector<CItem*> locus;
  for (const char* name : {"a.locus", "b.locus", "c.locus"}) {
    locus.push_back(annotations.AppendNew(types::REFLOCUS, name, annotations.filePath + name));
  }
  CItem* refGene = genome->DefaultSubItem(CGenomeDatabaseItem::Annotation);

  // One row gives an index into the three REFLOCUS annotations for the default and for the current
  // item, and the index expected on the command line.
  struct Choice {
    int defaultIndex;  // -1: the REFGENE annotation stays the default
    int currentIndex;  // -1: none
    int chosen;
  };
  // Worked example: in {2, 1, 2} the current item is the second locus and the default is the
  // third, which sits later in the list, so the third is chosen. With nothing flagged, the first
  // REFLOCUS entry is used and the REFGENE default is skipped.
  const std::vector<Choice> cases = {
      {1, 2, 2},    // the second is the default, the third the current item
      {-1, -1, 0},  // none flagged: the first
      {1, -1, 1},  {2, 1, 2}, {0, -1, 0},
  };
  for (const auto& c : cases) {
    genome->SetDefaultSubItem(CGenomeDatabaseItem::Annotation,
                              c.defaultIndex < 0 ? refGene : locus[c.defaultIndex]);
    project.SetCurrentItem(c.currentIndex < 0 ? nullptr : locus[c.currentIndex]);
    EXPECT_EQ(Run(cmd::NeighboringGenes,
                  [&](Form& f) {
                    f["Genome"].item = genome;
                    testing::UseExternalRegions(f, work + "in.cod");
                    f["OututFile"].text = work + "out.cod";
                  }),
              std::nullopt);
    // Argument 1 is the value of -d, the annotation path handed to the tool.
    EXPECT_EQ(ToolCalls().back().arguments.at(1), locus[c.chosen]->filePath)
        << "default " << c.defaultIndex << ", current " << c.currentIndex;
  }
}

TEST_F(NeighboringGenes, WithoutGenomesTheDialogStillOpens) {
  // With no genome the dialog still runs and stops at the genome check. The missing databases are
  // reported separately as a platform message.
  EXPECT_EQ(Run(cmd::NeighboringGenes), "Please specify a genome!");
  EXPECT_EQ(platform.messages, std::vector<std::string>{
                                   "Invalid operation: there are no available genome databases!"});
}

}  // namespace
}  // namespace korvan
