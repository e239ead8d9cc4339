#include "command_fixture.h"
#include "commands/command_ids.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;

class NeighboringGenes : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("annot_neighbors", "outputs=-o\n");
    project.settings().Bind(scratch.path() + "p.kvs.dd");
  }
  std::string Settings() { return ReadFile(scratch.path() + "p.kvs.dd"); }
};

TEST_F(NeighboringGenes, RunsWithTheReflocusAnnotationAndKeepsItsSettings) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human", types::REFLOCUS);
  project.SetDefaultGenome(genome);
  CItem* peaks = AddCod("my peaks.cod");
  project.SetCurrentItem(peaks);
  const std::string output = scratch.Folder("out dir") + "neighbours.cod";

  ASSERT_EQ(Run(cmd::NeighboringGenes,
                [&](Form& form) {
                  EXPECT_EQ(form["Genome"].item, genome);
                  EXPECT_EQ(form["RegionFile"].item, peaks);
                  EXPECT_EQ(form["maxDist"].number, 10000000);
                  EXPECT_EQ(form["nUp"].number, 3);
                  EXPECT_EQ(form["nDown"].number, 3);
                  form["OututFile"].text = output;
                  form["nDown"].number = 5;
                }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "annot_neighbors");
  EXPECT_EQ(calls[0].folder + "/", work) << "no working folder of its own, not the output's";
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-d", genome->databaseFolder + "annotation/refGene.txt", "-s",
                                      "human", "-i", peaks->filePath, "-o", output, "-g",
                                      "10000000", "-up", "3", "-down", "5"}));
  const auto regions = project.RegionsCOD();
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[1]->name, "neighbours.cod");
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  EXPECT_EQ(platform.refreshes, 1);

  EXPECT_EQ(Settings(), "[HTSGetNeighbourGene]\nOututFile0=" + output + "\nRegionFileParam0=" +
                            peaks->filePath + "\nnUp=3\nnDown=5\nmaxDist=10000000\n");
  Run(cmd::NeighboringGenes, [&](Form& form) {
    EXPECT_EQ(form["OututFile"].text, output);
    EXPECT_EQ(form["nDown"].number, 5);
    EXPECT_EQ(form["RegionFile"].text, "") << "the stored region path is not shown again";
    form["Genome"].item = nullptr;
  });
}

TEST_F(NeighboringGenes, ChecksInOrderAndStoresNothingUntilAllPass) {
  CGenomeDatabaseItem* reflocus = AddGenome("hg18", "human", types::REFLOCUS);
  CGenomeDatabaseItem* refgene = AddGenome("mm8", "mouse", types::REFGENE);
  CGenomeDatabaseItem* empty = AddGenome("bare", "y");
  empty->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, nullptr);
  empty->subList(CGenomeDatabaseItem::Annotation).children.clear();
  const char* noReflocus =
      "No annotation in REFLOCUS format available, please update your genome database!";
  const char* noRegions = "Please specify a collection of genomic regions!";

  struct Case {
    std::function<void(Form&)> fill;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {[&](Form& f) { f["Genome"].item = refgene; }, noReflocus},
      {[&](Form& f) { f["Genome"].item = empty; }, noReflocus},
      {[&](Form& f) { f["Genome"].item = reflocus; }, noRegions},
      {[&](Form& f) {
         f["Genome"].item = reflocus;
         f["RegionFile"].number = 1;
       },
       noRegions},
      {[&](Form& f) {
         f["Genome"].item = reflocus;
         f["RegionFile"].number = 1;
         f["RegionFile"].text = work + "in.cod";
       },
       "Please specify an output file!"},
  };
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

  struct Case {
    int defaultIndex;  // -1: the REFGENE annotation stays the default
    int currentIndex;  // -1: none
    int chosen;
  };
  const std::vector<Case> cases = {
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
                    f["RegionFile"].number = 1;
                    f["RegionFile"].text = work + "in.cod";
                    f["OututFile"].text = work + "out.cod";
                  }),
              std::nullopt);
    EXPECT_EQ(ToolCalls().back().arguments.at(1), locus[c.chosen]->filePath)
        << "default " << c.defaultIndex << ", current " << c.currentIndex;
  }
}

TEST_F(NeighboringGenes, WithoutGenomesTheDialogStillOpens) {
  EXPECT_EQ(Run(cmd::NeighboringGenes), "Please specify a genome!");
  EXPECT_EQ(platform.messages, std::vector<std::string>{
                                   "Invalid operation: there are no available genome databases!"});
}

}  // namespace
}  // namespace korvan
