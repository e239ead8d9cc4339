/*
 * Checks the project model built over a recording platform: its eight fixed categories and
 * defaults, and the AddItem results kAdded, kAlreadyPresent and kAddRefused. When a name matches
 * but the path differs, AddItem asks a yes/no question before replacing. The tests also follow the
 * modified flag, byte-order sorting, and default genome and current item as items are deleted.
 * Further cases cover deletion refusals, the order of AllBarSignals, and files added through
 * LoadFiles and AddOutputItem. Added items land in the category for their type, which regions()
 * reaches for region files.
 */
#include "project/project.h"

#include <gtest/gtest.h>

#include "recording_platform.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;

// The replace question must match this text byte for byte, because the test compares the recorded
// questions exactly.
constexpr const char* kReplaceQuestion =
    "Item with the same name, but different direcory location already exists.  replace it?";

// Items are removable by default, so DeleteItem can be tried on them.
std::unique_ptr<CItem> MakeItem(TypeCode type, const std::string& name, const std::string& path,
                                int removable = 1) {
  auto item = std::make_unique<CItem>(type, name);
  item->filePath = path;
  item->removable = removable;
  return item;
}

std::vector<std::string> NamesIn(const CItemVec& list) {
  std::vector<std::string> names;
  for (const auto& child : list.children) names.push_back(child->name);
  return names;
}

class ProjectModel : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};
  // The category where COD and BED items land.
  CItemVec& regions() { return project.categoryAt(category::GenomicRegions); }
};

TEST_F(ProjectModel, NewProjectHasTheEightEmptyCategoriesInOrder) {
  EXPECT_EQ(project.name, "");
  // The categories come in this order, each is empty and not removable, and a new project starts
  // unmodified.
  EXPECT_EQ(NamesIn(project),
            (std::vector<std::string>{"Browser Sessions", "Genome Databases",
                                      "Genomic Regions (BED, COD)",
                                      "Motifs (CONS, CONSL, MAT, MATL)", "Others",
                                      "Sequences (FASTA)", "Signals (BAR)",
                                      "Tiling Array Datasets"}));
  for (const auto& category : project.children) {
    EXPECT_TRUE(static_cast<CItemVec&>(*category).children.empty());
    EXPECT_EQ(category->removable, 0);
  }
  EXPECT_FALSE(project.isModified());
  EXPECT_EQ(project.UcscGenome, "org=Human&db=hg18");
  EXPECT_TRUE(project.fastaNewlines);
  EXPECT_FALSE(project.outputCommandToClipboard);
}

TEST_F(ProjectModel, DuplicateNameWithSamePathIsSilentAndLeavesProjectUnmodified) {
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "a.cod", "/y/a.cod")), kAdded);
  // Resetting the flag lets the next AddItem show whether it marks the project modified.
  project.setModified(false);
  // Same name and same path: the item is reported present, with no question asked and no change
  // made.
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "a.cod", "/y/a.cod")), kAlreadyPresent);
  EXPECT_FALSE(project.isModified());
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_EQ(regions().children.size(), 1u);
}

TEST_F(ProjectModel, DuplicateNameWithOtherPathAsksBeforeReplacing) {
  project.AddItem(MakeItem(types::COD, "a.cod", "/y/a.cod"));
  project.setModified(false);

  // No yes/no answer is queued, so the question is answered No. The item is refused, and the old
  // path stays.
  EXPECT_EQ(project.AddItem(MakeItem(types::BED, "a.cod", "/x/a.cod")), kAddRefused);
  EXPECT_EQ(platform.questions, std::vector<std::string>{kReplaceQuestion});
  EXPECT_EQ(regions().children[0]->filePath, "/y/a.cod");
  EXPECT_FALSE(project.isModified());

  platform.yesNoAnswers.push_back(true);
  // With Yes, the existing entry takes the new path but keeps its COD type. The result is still
  // kAlreadyPresent, and the project becomes modified.
  EXPECT_EQ(project.AddItem(MakeItem(types::BED, "a.cod", "/x/a.cod")), kAlreadyPresent);
  ASSERT_EQ(regions().children.size(), 1u);
  EXPECT_EQ(regions().children[0]->filePath, "/x/a.cod");
  EXPECT_EQ(regions().children[0]->type, types::COD) << "only the path is taken over";
  EXPECT_TRUE(project.isModified());
}

TEST_F(ProjectModel, NamesCompareByteExactAfterDroppingTrailingLineEnds) {
  // Names differing only in case are distinct, so both "A.cod" and "a.cod" are added.
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "A.cod", "/x/A.cod")), kAdded);
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "a.cod", "/x/a.cod")), kAdded);
  // The trailing CR LF is dropped from the stored name, so the later "b.cod" counts as already
  // present.
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "b.cod\r\n", "/x/b.cod")), kAdded);
  EXPECT_EQ(regions().children[2]->name, "b.cod");
  EXPECT_EQ(project.AddItem(MakeItem(types::COD, "b.cod", "/x/b.cod")), kAlreadyPresent);
}

TEST_F(ProjectModel, SortOrdersByBytesSoCapitalsComeFirst) {
  for (const char* name : {"b.cod", "B.cod", "a.cod"}) {
    project.AddItem(MakeItem(types::COD, name, std::string("/x/") + name));
  }
  project.setModified(false);
  project.SortCategory(regions());
  // Byte order puts 'B' (0x42) before 'a' (0x61). Sorting marks the project modified.
  EXPECT_EQ(NamesIn(regions()), (std::vector<std::string>{"B.cod", "a.cod", "b.cod"}));
  EXPECT_TRUE(project.isModified());
}

TEST_F(ProjectModel, DefaultsMoveAndFollowDeletion) {
  std::vector<CGenomeDatabaseItem*> genomes;
  for (const char* name : {"hg18", "mm8", "rn4"}) {
    auto genome = std::make_unique<CGenomeDatabaseItem>(name);
    genome->removable = 1;
    genomes.push_back(genome.get());
    project.AddItem(std::move(genome));
  }
  project.SetDefaultGenome(genomes[1]);
  // Setting a new default clears the flag on the old one, so only one genome has defaultFlag 1.
  project.SetDefaultGenome(genomes[0]);
  EXPECT_EQ(genomes[1]->defaultFlag, 0);
  EXPECT_EQ(genomes[0]->defaultFlag, 1);

  project.SetCurrentItem(genomes[0]);
  // Deleting the default genome, which is also the current item, makes mm8, the first remaining
  // database, the default and clears the current item.
  EXPECT_TRUE(project.DeleteItem(genomes[0]));
  EXPECT_EQ(project.defaultGenome(), genomes[1]) << "the first remaining database";
  EXPECT_EQ(genomes[1]->defaultFlag, 1);
  EXPECT_EQ(project.currentItem(), nullptr);

  EXPECT_TRUE(project.DeleteItem(genomes[1]));
  EXPECT_TRUE(project.DeleteItem(genomes[2]));
  // With no genome left, there is no default.
  EXPECT_EQ(project.defaultGenome(), nullptr);
}

TEST_F(ProjectModel, CurrentItemInsideADeletedDatasetIsForgotten) {
  auto dataset = std::make_unique<CBARTilingArrayExpItem>("ds");
  dataset->removable = 1;
  auto* group = dataset->barList().Append(std::make_unique<CItemVec>(types::BARVEC, "S1"));
  CItem* bar = group->AppendNew(types::BAR, "x.bar", "/d/x.bar");
  CItem* added = dataset.get();
  project.AddItem(std::move(dataset));
  // The current item is a BAR two levels inside the dataset, so deleting the dataset must clear
  // it.
  project.SetCurrentItem(bar);
  EXPECT_TRUE(project.DeleteItem(added));
  EXPECT_EQ(project.currentItem(), nullptr);
}

TEST_F(ProjectModel, DeleteRefusesPartsAndItemsOutsideTheirTypesCategory) {
  auto dataset = std::make_unique<CAffyTilingArrayExpItem>("ds");
  CItem* bpmap = dataset->bpmapList().AppendNew(types::BPMAP, "a.bpmap", "/d/a.bpmap");
  project.AddItem(std::move(dataset));
  // A BPMAP inside a dataset cannot be deleted on its own; the message points to deleting the
  // parent.
  EXPECT_FALSE(project.DeleteItem(bpmap));
  EXPECT_EQ(platform.messages.back(),
            "This item is not removable by its own. You may try to delete its parent data set as "
            "a whole!");

  auto cod = MakeItem(types::COD, "m.cod", "/d/m.cod");
  CItem* misplaced = cod.get();
  // The COD item is placed under Motifs rather than its type's category, so RemoveItem does not
  // find it and deletion fails with a message.
  project.AddItemToCategory(std::move(cod), category::Motifs);
  EXPECT_EQ(project.RemoveItem(misplaced), nullptr);
  EXPECT_FALSE(project.DeleteItem(misplaced));
  EXPECT_EQ(platform.messages.back(), "Deletion failed!");
}

TEST_F(ProjectModel, AllBarSignalsListsSignalsThenDatasetMembers) {
  project.AddItem(MakeItem(types::BAR, "s.bar", "/d/s.bar"));
  auto dataset = std::make_unique<CBARTilingArrayExpItem>("ds");
  for (const char* sample : {"S1", "S2"}) {
    auto* group = dataset->barList().Append(std::make_unique<CItemVec>(types::BARVEC, sample));
    for (const char* lib : {"1", "2"}) {
      group->AppendNew(types::BAR, std::string(sample) + "_" + lib + ".bar", "/d/x");
    }
  }
  project.AddItem(std::move(dataset));
  std::vector<std::string> names;
  // Standalone signals come first, then each dataset's BAR files by sample, then by library: S1_1,
  // S1_2, S2_1, S2_2.
  for (CItem* item : project.AllBarSignals()) names.push_back(item->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"s.bar", "S1_1.bar", "S1_2.bar", "S2_1.bar", "S2_2.bar"}));
}

TEST_F(ProjectModel, LoadFilesAddsEachChosenFileAndTheLastNewSessionBecomesDefault) {
  platform.openFilesAnswers.push_back({"/s/one.ini", "/s/two.ini", "/s/three.ini"});
  project.LoadFiles(types::BROWSERINI, "/s/");
  // The dialog uses the session filter, starts in the given folder, and allows picking several
  // files. Of the three new sessions, the last becomes the default.
  EXPECT_EQ(platform.calls.front(),
            "openFiles: Korvan Browser Session (*.ini)|*.ini|All Files (*.*)|*.*|| @ /s/ multi");
  EXPECT_EQ(project.defaultBrowserSession()->name, "three.ini");
  EXPECT_EQ(platform.refreshes, 1);

  platform.openFilesAnswers.push_back({"/s/one.ini"});
  // one.ini with the same path is already present, so the default does not move.
  project.LoadFiles(types::BROWSERINI);
  EXPECT_EQ(project.defaultBrowserSession()->name, "three.ini") << "already present: no change";

  platform.openFilesAnswers.push_back({"/elsewhere/one.ini"});
  project.LoadFiles(types::BROWSERINI);  // replace question answered No
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Error: cannot add new data item!"});

  // No answer is queued, so the dialog counts as cancelled. Each of the four LoadFiles calls still
  // refreshes once, which makes 4.
  project.LoadFiles(types::COD);  // cancelled
  EXPECT_EQ(platform.refreshes, 4);
}

TEST_F(ProjectModel, AddOutputItemMakesANewSessionDefaultOnlyWhenAsked) {
  // With the third argument 0, a new session is added without becoming the default. With 1, b.ini
  // becomes the default.
  EXPECT_EQ(project.AddOutputItem(types::BROWSERINI, 1, 0, "a.ini", "/s/a.ini"), kAdded);
  EXPECT_EQ(project.defaultBrowserSession(), nullptr);
  EXPECT_EQ(project.AddOutputItem(types::BROWSERINI, 1, 1, "b.ini", "/s/b.ini"), kAdded);
  EXPECT_EQ(project.defaultBrowserSession()->name, "b.ini");
  // Re-adding a.ini with 1 returns kAlreadyPresent and leaves b.ini as the default.
  EXPECT_EQ(project.AddOutputItem(types::BROWSERINI, 1, 1, "a.ini", "/s/a.ini"), kAlreadyPresent);
  EXPECT_EQ(project.defaultBrowserSession()->name, "b.ini");
  // The form without the default argument adds a COD output to the region files.
  EXPECT_EQ(project.AddOutputItem(types::COD, 1, "x.cod", "/o/x.cod"), kAdded);
  EXPECT_EQ(project.RegionsCOD().size(), 1u);
}

}  // namespace
}  // namespace korvan
