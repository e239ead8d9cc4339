/*
 * Checks GenomeConfigDialog, which lists the project's genomes and, for the selected genome, the
 * names in each of its component lists together with the position of each list's default. Apply
 * writes chosen positions back as default sub-items. Every list is sorted by name, and every
 * index, in the dialog and in Apply, means a position in a sorted list, with -1 for none. The
 * fixture builds genomes and their components directly in the project before the dialog is
 * constructed, because the dialog reads them when it is built.
 */
#include <gtest/gtest.h>

#include "commands/genome_config.h"
#include "project/project.h"
#include "recording_platform.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;
using Dialog = GenomeConfigDialog;

class GenomeConfigTest : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};

  // The project takes ownership of the genome; the raw pointer returned stays usable while the
  // project holds the item.
  CGenomeDatabaseItem* AddGenome(const std::string& name) {
    auto genome = std::make_unique<CGenomeDatabaseItem>(name);
    genome->filePath = "/genomes/" + name + ".txt";
    genome->removable = 1;
    CGenomeDatabaseItem* raw = genome.get();
    project.AddItem(std::move(genome));
    return raw;
  }
  // Appends a TXT item with the given name to one of the genome's component lists and returns it,
  // so a test can make it the default.
  static CItem* AddChild(CGenomeDatabaseItem* genome, CGenomeDatabaseItem::SubList list,
                         const std::string& name) {
    return genome->subList(list).AppendNew(types::TXT, name, "/genomes/" + name);
  }
};

// The genomes sort as "Hg18" then "mm9", so the default genome mm9 is at index 1. Its annotations
// sort as knownGene then refLocus, so the default knownGene is at 0. The gene file has no default
// and gives -1.
TEST_F(GenomeConfigTest, ListsSortedWithTheDefaultsPreselectedAndRefilledPerGenome) {
  CGenomeDatabaseItem* mm9 = AddGenome("mm9");
  CGenomeDatabaseItem* hg18 = AddGenome("Hg18");
  project.SetDefaultGenome(mm9);
  AddChild(mm9, CGenomeDatabaseItem::Annotation, "refLocus");
  mm9->SetDefaultSubItem(CGenomeDatabaseItem::Annotation,
                         AddChild(mm9, CGenomeDatabaseItem::Annotation, "knownGene"));
  AddChild(mm9, CGenomeDatabaseItem::GeneFile, "genes.txt");
  mm9->SetDefaultSubItem(CGenomeDatabaseItem::Conservation,
                         AddChild(mm9, CGenomeDatabaseItem::Conservation, "phast"));
  mm9->SetDefaultSubItem(CGenomeDatabaseItem::CodingRegion,
                         AddChild(mm9, CGenomeDatabaseItem::CodingRegion, "cds"));
  mm9->SetDefaultSubItem(CGenomeDatabaseItem::MarkovBackground,
                         AddChild(mm9, CGenomeDatabaseItem::MarkovBackground, "S100000_W1000000"));
  AddChild(hg18, CGenomeDatabaseItem::Conservation, "cons");

  Dialog dialog(project);
  EXPECT_EQ(dialog.genomeNames(), (std::vector<std::string>{"Hg18", "mm9"}));
  EXPECT_EQ(dialog.genomeIndex(), 1) << "the default genome";
  EXPECT_EQ(dialog.componentNames(Dialog::Annotation),
            (std::vector<std::string>{"knownGene", "refLocus"}));
  EXPECT_EQ(dialog.componentIndex(Dialog::Annotation), 0);
  EXPECT_EQ(dialog.componentNames(Dialog::GeneFile), std::vector<std::string>{"genes.txt"});
  EXPECT_EQ(dialog.componentIndex(Dialog::GeneFile), -1) << "no default gene file";
  EXPECT_EQ(dialog.componentNames(Dialog::Conservation), std::vector<std::string>{"phast"});
  EXPECT_EQ(dialog.componentNames(Dialog::CodingRegion), std::vector<std::string>{"cds"});
  EXPECT_EQ(dialog.componentNames(Dialog::MarkovBackground),
            std::vector<std::string>{"S100000_W1000000"});
  EXPECT_EQ(dialog.componentIndex(Dialog::MarkovBackground), 0);

  // Selecting Hg18 refills every list from that genome. Its only conservation entry has no
  // default, and its lists left without items come up empty rather than keeping mm9's names.
  dialog.SelectGenome(0);
  EXPECT_EQ(dialog.componentNames(Dialog::Conservation), std::vector<std::string>{"cons"});
  EXPECT_EQ(dialog.componentIndex(Dialog::Conservation), -1);
  EXPECT_TRUE(dialog.componentNames(Dialog::Annotation).empty()) << "emptied before refilling";

  // An index of -1 selects no genome and leaves every list empty.
  dialog.SelectGenome(-1);
  EXPECT_TRUE(dialog.componentNames(Dialog::Conservation).empty());
}

// Without a default genome the dialog selects nothing, so hg18's annotation is not listed either.
TEST_F(GenomeConfigTest, WithoutADefaultGenomeNothingIsSelected) {
  CGenomeDatabaseItem* hg18 = AddGenome("hg18");
  AddChild(hg18, CGenomeDatabaseItem::Annotation, "refGene");
  const Dialog dialog(project);
  EXPECT_EQ(dialog.genomeIndex(), -1);
  EXPECT_TRUE(dialog.componentNames(Dialog::Annotation).empty());
}

// Apply takes the genome index and one position for each component list. Choosing an item makes it
// the genome's default and sets its defaultFlag, clearing the flag of the previous default. -1
// clears the default. Position 3 in the empty background list sets no default.
TEST_F(GenomeConfigTest, ApplyLinksEachChoiceAndClearsTheOldDefaults) {
  CGenomeDatabaseItem* hg18 = AddGenome("hg18");
  CItem* refGene = AddChild(hg18, CGenomeDatabaseItem::Annotation, "refGene");
  CItem* knownGene = AddChild(hg18, CGenomeDatabaseItem::Annotation, "knownGene");
  CItem* genes = AddChild(hg18, CGenomeDatabaseItem::GeneFile, "genes");
  CItem* phast = AddChild(hg18, CGenomeDatabaseItem::Conservation, "phast");
  CItem* cds = AddChild(hg18, CGenomeDatabaseItem::CodingRegion, "cds");
  hg18->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, refGene);
  hg18->SetDefaultSubItem(CGenomeDatabaseItem::GeneFile, genes);
  // Cleared first, so the last check shows that Apply leaves the project unmodified.
  project.setModified(false);

  Dialog dialog(project);
  // Indices into the sorted lists: knownGene, no gene file, phast, cds, no
  // background model (its list is empty).
  dialog.Apply(0, {0, -1, 0, 0, 3});
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::Annotation), knownGene);
  EXPECT_EQ(refGene->defaultFlag, 0);
  EXPECT_EQ(knownGene->defaultFlag, 1);
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::GeneFile), nullptr);
  EXPECT_EQ(genes->defaultFlag, 0);
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::Conservation), phast);
  EXPECT_EQ(phast->defaultFlag, 1);
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::CodingRegion), cds);
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::MarkovBackground), nullptr);
  EXPECT_FALSE(project.isModified());

  // With no genome chosen, Apply changes no default.
  dialog.Apply(-1, {-1, -1, -1, -1, -1});
  EXPECT_EQ(hg18->DefaultSubItem(CGenomeDatabaseItem::Annotation), knownGene)
      << "without a genome nothing changes";
}

}  // namespace
}  // namespace korvan
