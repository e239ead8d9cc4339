/*
 * Tests two dialogs that set browser defaults on a project. The default-browser dialog maps the
 * project's UCSC genome string to a position in the genome list, and its Apply stores a browser
 * choice together with a genome. The default-genome dialog lists genome items and browser-session
 * items sorted by name and moves the default flag to the picked ones. Each fixture builds its
 * project over a RecordingPlatform, so a test can check that no platform call was made.
 */
#include <gtest/gtest.h>

#include "browser/default_browser_dialog.h"
#include "browser/default_genome_dialog.h"
#include "browser/ucsc_genomes.h"
#include "project/project.h"
#include "recording_platform.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;

// Members are built in declaration order, and each one is constructed from the one before it: the
// platform first, then the project, then the dialog.
class DefaultBrowserDialogTest : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};
  DefaultBrowserDialog dialog{project};
};

TEST_F(DefaultBrowserDialogTest, PreselectsTheProjectsGenomeIgnoringCase) {
  EXPECT_EQ(dialog.initialChoice(), 0);
  EXPECT_EQ(dialog.initialGenomeIndex(), 0);

  // The match ignores case in both the keys and the values, so this upper-case string still finds
  // its entry.
  project.UcscGenome = "ORG=x.+TROPICALIS&DB=XENTRO2";
  EXPECT_EQ(dialog.initialGenomeIndex(), 26);
  project.UcscGenome = "org=D.+melanogaster&db=dm2";
  EXPECT_EQ(dialog.initialGenomeIndex(), 36);
  project.UcscGenome = "org=Human&db=hg19";
  // A result of -1 means no entry matched.
  EXPECT_EQ(dialog.initialGenomeIndex(), -1);
  project.UcscGenome = "org=Human&db=hg1";
  // The whole string must equal an entry, so hg1 does not select an entry that begins with it.
  EXPECT_EQ(dialog.initialGenomeIndex(), -1) << "a prefix of an entry is not a match";
}

TEST_F(DefaultBrowserDialogTest, UcscWithoutGenomeStaysOpenWithBothValuesStored) {
  // The message keeps the dialog open, yet choice 1 and the empty genome are already stored in the
  // project.
  EXPECT_EQ(dialog.Apply(1, -1), "Please specify a genome for UCSC browser!");
  EXPECT_EQ(project.BrowserChoice, 1);
  EXPECT_EQ(project.UcscGenome, "");

  EXPECT_EQ(dialog.Apply(1, 4), std::nullopt);
  EXPECT_EQ(project.UcscGenome, "org=Mouse&db=mm9");

  // The genome position is one past the last entry; with choice 0 Apply still succeeds, and the
  // stored genome becomes empty.
  EXPECT_EQ(dialog.Apply(0, kUcscGenomeCount), std::nullopt)
      << "the own browser needs no genome";
  EXPECT_EQ(project.BrowserChoice, 0);
  EXPECT_EQ(project.UcscGenome, "");
  // Both values changed, but the project is not marked modified.
  EXPECT_FALSE(project.isModified()) << "neither value is saved with the project";
  EXPECT_TRUE(platform.calls.empty());
}

class DefaultGenomeDialogTest : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};

  // Sets the path and the removable flag before the project takes ownership; the returned raw
  // pointer lets the test name the item later.
  template <typename T>
  T* Add(std::unique_ptr<T> item, const std::string& path) {
    item->filePath = path;
    item->removable = 1;
    T* raw = item.get();
    project.AddItem(std::move(item));
    return raw;
  }
  CGenomeDatabaseItem* AddGenome(const std::string& name) {
    return Add(std::make_unique<CGenomeDatabaseItem>(name), "/genomes/" + name + ".txt");
  }
  CItem* AddSession(const std::string& name) {
    return Add(std::make_unique<CItem>(types::BROWSERINI, name), "/sessions/" + name);
  }
};

// Sorting ignores case, so "Hg18" comes before "mm9" and "A.ini" comes before "b.ini", whatever
// the order the items were added in.
TEST_F(DefaultGenomeDialogTest, ListsSortedLikeEveryListBoxWithTheDefaultsPreselected) {
  CGenomeDatabaseItem* mm9 = AddGenome("mm9");
  AddGenome("Hg18");
  AddSession("b.ini");
  CItem* a = AddSession("A.ini");
  project.SetDefaultGenome(mm9);
  project.SetDefaultBrowserSession(a);

  DefaultGenomeDialog dialog(project);
  EXPECT_EQ(dialog.genomeNames(), (std::vector<std::string>{"Hg18", "mm9"}));
  EXPECT_EQ(dialog.sessionNames(), (std::vector<std::string>{"A.ini", "b.ini"}));
  EXPECT_EQ(dialog.initialGenomeIndex(), 1);
  EXPECT_EQ(dialog.initialSessionIndex(), 0);
  // In the sorted lists, genome 0 is Hg18 and session 1 is b.ini.
  dialog.Apply(0, 1);  // positions are those of the sorted lists
  EXPECT_EQ(project.defaultGenome()->name, "Hg18");
  EXPECT_EQ(project.defaultBrowserSession()->name, "b.ini");
}

TEST_F(DefaultGenomeDialogTest, ApplyMovesEachDefaultOnlyForASelection) {
  CGenomeDatabaseItem* hg18 = AddGenome("hg18");
  CGenomeDatabaseItem* mm9 = AddGenome("mm9");
  CItem* a = AddSession("a.ini");
  CItem* b = AddSession("b.ini");
  project.SetDefaultGenome(hg18);
  project.SetDefaultBrowserSession(a);
  project.setModified(false);

  // A genome position of -1 leaves the genome default alone, while the session default moves from
  // a to b and marks the project modified.
  DefaultGenomeDialog(project).Apply(-1, 1);
  EXPECT_EQ(project.defaultGenome(), hg18);
  EXPECT_EQ(project.defaultBrowserSession(), b);
  EXPECT_EQ(a->defaultFlag, 0);
  EXPECT_EQ(b->defaultFlag, 1);
  EXPECT_TRUE(project.isModified());

  DefaultGenomeDialog(project).Apply(1, -1);
  EXPECT_EQ(project.defaultGenome(), mm9);
  EXPECT_EQ(hg18->defaultFlag, 0);
  EXPECT_EQ(mm9->defaultFlag, 1);
  EXPECT_EQ(project.defaultBrowserSession(), b);
}

}  // namespace
}  // namespace korvan
