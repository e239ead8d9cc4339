/*
 * Tests opening, saving, merging and exporting a project's workspace: a text of [itemN] sections
 * whose type, and optional section keyword, decide each item's category and class. The Workspace
 * fixture writes files into a scratch folder and creates a project on a RecordingPlatform that
 * records messages, calls and refreshes, so tests compare messages exactly. The cases check a
 * byte-exact round trip of a fixture that holds every kind, one message per rejected section, the
 * settings file kept beside the workspace, failed saves that leave files and state alone, values
 * that must survive a save, and bounds on hostile input.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/project.h"
#include "recording_platform.h"
#include "runner/current_folder.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::CurrentFolderGuard;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// KORVAN_TEST_DATA must be defined at compile time as the folder that holds the test data.
const std::string kFixtures = std::string(KORVAN_TEST_DATA) + "/workspace/";

class Workspace : public ::testing::Test {
 protected:
  CurrentFolderGuard folderGuard;
  ScratchFolder scratch;
  RecordingPlatform platform;
  // The project takes the platform, so platform is declared before it.
  CKorvanProject project{platform};

  // Opens a workspace written from the given text.
  bool Open(const std::string& text) { return project.OpenWorkspace(scratch.Write("w.kvs", text)); }
  const CItemVec& Category(int index) { return project.categoryAt(index); }
  // at() throws when the category is empty, so the test fails instead of reading past the end.
  CItem& First(int index) { return *project.categoryAt(index).children.at(0); }
};

TEST_F(Workspace, EveryItemKindSurvivesSaveAndOpenUnchanged) {
  const std::string original = ReadFile(kFixtures + "every_kind.kvs");
  ASSERT_TRUE(project.OpenWorkspace(kFixtures + "every_kind.kvs"));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(project.isModified());

  EXPECT_EQ(project.defaultBrowserSession()->name, "second.ini");
  const auto* genome = project.defaultGenome();
  ASSERT_NE(genome, nullptr);
  EXPECT_EQ(genome->subList(CGenomeDatabaseItem::Sequence).filePath, "/g/hg18/");
  EXPECT_EQ(genome->subList(CGenomeDatabaseItem::Sequence).children[2]->filePath,
            "/g/hg18/chrlist.cod");
  EXPECT_EQ(genome->DefaultSubItem(CGenomeDatabaseItem::Annotation)->type, types::REFFLAT);
  EXPECT_EQ(genome->DefaultSubItem(CGenomeDatabaseItem::Conservation)->filePath,
            "/g/hg18/conservation/phast/phastcons/");
  const auto* background = genome->DefaultSubItem(CGenomeDatabaseItem::MarkovBackground);
  EXPECT_EQ(background->name, "S100_W200_ORDER0");
  EXPECT_EQ(background->filePath, "/g/hg18/markovbg/deep/S100/");
  EXPECT_EQ(First(category::Others).type, types::NA);

  const auto& chip = static_cast<const CAffyTilingArrayExpItem&>(First(category::TilingArrayDatasets));
  EXPECT_EQ(chip.arrayCount, 6);
  EXPECT_EQ(chip.celList().children[2]->name, "Input");
  EXPECT_EQ(chip.celList().children[2]->index, 2);
  EXPECT_EQ(static_cast<const CItemVec&>(*chip.celList().children[1]).children[1]->filePath,
            "/a/cel/ip2_b.cel");
  EXPECT_EQ(project.AllBarSignals().size(), 3u);

  const std::string saved = scratch.path() + "saved.kvs";
  ASSERT_TRUE(project.SaveWorkspace(saved));
  // The saved text must equal the fixture byte for byte, so any change in key order or format
  // breaks this check; the project's name and path then become those of the new file.
  EXPECT_EQ(ReadFile(saved), original);
  EXPECT_EQ(project.name, "saved.kvs");
  EXPECT_EQ(project.filePath, saved);
}

TEST_F(Workspace, SectionsAreChosenByNameAndTypeWithOneMessageEach) {
  // Section names match without case, so "[ITEM1]" loads while "[options]" is skipped; the type
  // also matches without case. An empty type and a bed item without file_path each give exactly
  // one message (the second ends in a newline) and are dropped. An empty section and an unknown
  // type give no message, and Others holds an item of type NA.
  ASSERT_TRUE(Open(
      "[ITEM1]\ntype=COD\nfile_path=/d/a.cod\n"
      "[options]\ntype=cod\nfile_path=/d/ignored.cod\n"
      "[item2]\ntype=\nfile_path=/d/b.cod\n"
      "[item3]\ntype=bed\nitem_name=named\n"
      "[item4]\n"
      "[item5]\ntype=strange\nfile_path=/d/other.x\n"));
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{"Error: unrecognized project file format! see -> item2!",
                                      "Error: item file path not specified in item3!\n"}));
  ASSERT_EQ(Category(category::GenomicRegions).children.size(), 1u);
  EXPECT_EQ(First(category::GenomicRegions).name, "a.cod") << "name from the file path";
  EXPECT_EQ(First(category::Others).type, types::NA);
  // An item without item_name takes the file name from its path.
  EXPECT_EQ(First(category::GenomicRegions).removable, 1);
}

TEST_F(Workspace, KeywordPlacesItemsUntilTheNextSave) {
  // A section keyword moves an item: the cod goes to Motifs and one session to GenomicRegions, and
  // setdefault has no effect outside the item's own category. Sessions with no keyword or an
  // unknown one stay in category 0, where the last default, c.ini, wins.
  ASSERT_TRUE(Open(
      "[item1]\ntype=cod\nsection=MOTIF\nsetdefault=1\nitem_name=m.cod\nfile_path=/d/m.cod\n"
      "[item2]\ntype=browserini\nsection=region\nsetdefault=1\nfile_path=/s/r.ini\n"
      "[item3]\ntype=browserini\nsetdefault=1\nfile_path=/s/b.ini\n"
      "[item4]\ntype=browserini\nsection=nowhere\nsetdefault=1\nfile_path=/s/c.ini\n"));
  EXPECT_EQ(First(category::Motifs).name, "m.cod");
  EXPECT_EQ(First(category::Motifs).defaultFlag, 0);
  EXPECT_EQ(First(category::GenomicRegions).defaultFlag, 0) << "session outside its category";
  EXPECT_EQ(project.defaultBrowserSession()->name, "c.ini") << "the last default in category 0";
  EXPECT_EQ(Category(category::BrowserSessions).children[0]->defaultFlag, 0);

  const std::string saved = scratch.path() + "again.kvs";
  // The keyword is not saved, so on reopening m.cod is back in GenomicRegions and all three
  // sessions are in the sessions category.
  ASSERT_TRUE(project.SaveWorkspace(saved));
  CKorvanProject reopened(platform);
  ASSERT_TRUE(reopened.OpenWorkspace(saved));
  EXPECT_EQ(reopened.categoryAt(category::GenomicRegions).children[0]->name, "m.cod");
  EXPECT_EQ(reopened.BrowserSessions().size(), 3u);
}

TEST_F(Workspace, SaveWritesSectionsInCategoryOrder) {
  // Items are added in mixed order, but the save groups them by category: sessions, then the
  // genome database, then regions. Six items are numbered item1 to item6, so there is no item7.
  project.AddOutputItem(types::COD, 1, "c1.cod", "/d/c1.cod");
  project.AddOutputItem(types::BROWSERINI, 1, "s1.ini", "/s/s1.ini");
  auto genome = std::make_unique<CGenomeDatabaseItem>("g");
  genome->databaseFolder = "/g/";
  project.AddItem(std::move(genome));
  project.AddOutputItem(types::COD, 1, "c2.cod", "/d/c2.cod");
  project.AddOutputItem(types::BROWSERINI, 1, "s2.ini", "/s/s2.ini");
  project.AddOutputItem(types::COD, 1, "c3.cod", "/d/c3.cod");
  ASSERT_TRUE(project.SaveWorkspace(scratch.path() + "o.kvs"));
  const std::string text = ReadFile(scratch.path() + "o.kvs");
  std::vector<std::string> order;
  for (std::size_t at = text.find("item_name="); at != std::string::npos;
       at = text.find("item_name=", at + 1)) {
    // Collects the text after each "item_name=" (10 characters) up to the end of its line.
    order.push_back(text.substr(at + 10, text.find('\n', at) - at - 10));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"s1.ini", "s2.ini", "g", "c1.cod", "c2.cod", "c3.cod"}));
  EXPECT_NE(text.find("[item6]\ntype=cod\n"), std::string::npos);
  EXPECT_EQ(text.find("[item7]"), std::string::npos);
  EXPECT_NE(text.find("\nseq_path=\n"), std::string::npos) << "database folder itself";
}

TEST_F(Workspace, GenomeDatabaseNamingAndRejection) {
  // item1 is named species_assembly ("hg_18") and its path gains a slash; item2 lacks species and
  // assembly, gives the one message and is dropped; item3 declares huge counts, but only the keys
  // present are read, and with no path its folder is "./".
  ASSERT_TRUE(Open(
      "[item1]\ntype=genomedatabase\nspecies=hg\nassembly=18\ndatabase_path=/g\n"
      "[item2]\ntype=genomedatabase\nsetdefault=1\n"
      "[item3]\ntype=genomedatabase\nitem_name=big\nannot_num=2000000000\nbg_num=99999999\n"));
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Error: species/assembly not specified!"});
  ASSERT_EQ(Category(category::GenomeDatabases).children.size(), 2u);
  auto& hg = static_cast<CGenomeDatabaseItem&>(First(category::GenomeDatabases));
  EXPECT_EQ(hg.name, "hg_18");
  EXPECT_EQ(hg.databaseFolder, "/g/");
  EXPECT_EQ(hg.subList(CGenomeDatabaseItem::Sequence).children[0]->filePath, "/g/chrlist.txt");
  auto& big = static_cast<CGenomeDatabaseItem&>(*Category(category::GenomeDatabases).children[1]);
  EXPECT_LE(big.subList(CGenomeDatabaseItem::Annotation).children.size(), 4u)
      << "a corrupt count is bounded by the keys present";
  EXPECT_EQ(big.databaseFolder, "./");
}

TEST_F(Workspace, TilingDatasetsAreWholeOrRejected) {
  // The template's "%s" is replaced by the item name; three samples on two libraries need six CEL
  // keys.
  const std::string head =
      "type=affytilingexp\nitem_name=%s\nbpmap_folder=/b\ncel_folder=/c\nbpmap_num=2\n"
      "bpmap_file_1=A.bpmap\nbpmap_file_2=B.bpmap\nsample_num=3\n";
  const auto section = [&](int n, const std::string& name, const std::string& rest) {
    std::string text = "[item" + std::to_string(n) + "]\n" + head + rest;
    text.replace(text.find("%s"), 2, name);
    return text;
  };
  const std::string cels =
      "cel_file_1_1=a\ncel_file_1_2=b\ncel_file_2_1=c\ncel_file_2_2=d\ncel_file_3_1=e\n"
      "cel_file_3_2=f\n";
  // good gets 6 arrays, one group by default, "S2" for the sample without an alias, and library
  // paths made of folder plus file, indexed from 1. holey lacks cel_file_2_1, which its message
  // names; empty and nobars have no data; item4 has no name. Each of these is dropped with one
  // message.
  ASSERT_TRUE(Open(section(1, "good", "sample_alias_1=IP\n" + cels) +
                   section(2, "holey", "cel_file_1_1=a\ncel_file_1_2=b\ncel_file_2_2=d\n") +
                   "[item3]\ntype=affytilingexp\nitem_name=empty\nbpmap_num=0\n"
                   "[item4]\ntype=affytilingexp\nbpmap_num=1\n"
                   "[item5]\ntype=bartilingexp\nitem_name=nobars\nlib_num=1\nsample_num=0\n"));
  EXPECT_EQ(platform.messages,
            (std::vector<std::string>{
                "Error: item2 does not contain cel_file_2_1!",
                "Error: item3 contains an empty affymetrix tiling array data set!",
                "Error: cannot load item4 since item name is not specified!",
                "Error: item5 contains an empty BAR tiling array data set!"}));
  ASSERT_EQ(Category(category::TilingArrayDatasets).children.size(), 1u);
  const auto& good = static_cast<const CAffyTilingArrayExpItem&>(First(category::TilingArrayDatasets));
  EXPECT_EQ(good.arrayCount, 6);
  EXPECT_EQ(good.groupCount, 1);
  EXPECT_EQ(good.celList().children[1]->name, "S2");
  EXPECT_EQ(good.bpmapList().children[1]->filePath, "/b/B.bpmap");
  EXPECT_EQ(good.bpmapList().children[1]->index, 2);
}

TEST_F(Workspace, OpenFailsOnMissingOrSectionlessFile) {
  // A missing file and a file without any section fail with the same message.
  EXPECT_FALSE(project.OpenWorkspace(scratch.path() + "absent.kvs"));
  EXPECT_FALSE(Open("no sections here\n"));
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"Failed to open file", "Failed to open file"}));
}

TEST_F(Workspace, AnEmptyProjectSavedOpensAgain) {
  // An empty project saves and reopens without messages, with every category empty and the name
  // taken from the file.
  const std::string path = scratch.path() + "empty.kvs";
  ASSERT_TRUE(project.SaveWorkspace(path));
  CKorvanProject reopened(platform);
  EXPECT_TRUE(reopened.OpenWorkspace(path));
  EXPECT_TRUE(platform.messages.empty());
  for (int index = 0; index < kCategoryCount; ++index) {
    EXPECT_TRUE(reopened.categoryAt(index).children.empty()) << index;
  }
  EXPECT_EQ(reopened.name, "empty.kvs");
}

TEST_F(Workspace, OpeningMakesItsFolderCurrentAndBindsTheSettingsFile) {
  const std::string folder = scratch.Folder("p");
  // The settings file is the workspace path plus ".dd"; opening makes the workspace's folder
  // current and reads outputCommandToClipboard from it.
  scratch.Write("p/a.kvs.dd", "[options]\noutputCommandToClipboard=1\n");
  const std::string path = scratch.Write("p/a.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
  ASSERT_TRUE(project.OpenWorkspace(path));
  EXPECT_EQ(CurrentFolder() + "/", folder);
  EXPECT_EQ(project.settings().path(), path + ".dd");
  EXPECT_TRUE(project.outputCommandToClipboard);

  // Toggling writes the new value to the settings file at once.
  project.ToggleCommandToClipboard();
  EXPECT_EQ(ReadFile(path + ".dd"), "[options]\noutputCommandToClipboard=0\n");

  scratch.Write("p/b.kvs.dd", "[options]\noutputCommandToClipboard=2\n");
  CKorvanProject other(platform);
  ASSERT_TRUE(other.OpenWorkspace(scratch.Write("p/b.kvs", "[item1]\ntype=cod\nfile_path=/x\n")));
  // A stored value of 2 leaves the option off.
  EXPECT_FALSE(other.outputCommandToClipboard) << "only exactly 1 turns it on";
}

TEST_F(Workspace, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  // Three saves fail: onto a folder, into a missing folder and onto a read-only file. Each gives
  // the same message and leaves every file, the modified flag and filePath as they were.
  const std::string path = scratch.Write("keep.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
  ASSERT_TRUE(project.OpenWorkspace(path));
  project.AddOutputItem(types::BED, 1, "y.bed", "/d/y.bed");
  // A folder in the way: nothing can be written there.
  const std::string blocked = scratch.Folder("blocked.kvs");
  scratch.Write("blocked.kvs/inside", "still here");
  // The trailing slash is cut so the path names the folder itself.
  EXPECT_FALSE(project.SaveWorkspace(blocked.substr(0, blocked.size() - 1)));
  EXPECT_FALSE(project.SaveWorkspace(scratch.path() + "no/such/folder.kvs"));
  // A file made read-only (its write bits, which hold even for root).
  const std::string readOnly = scratch.Write("read-only.kvs", "[item1]\ntype=bed\nfile_path=/r\n");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  EXPECT_FALSE(project.SaveWorkspace(readOnly));
  EXPECT_EQ(ReadFile(readOnly), "[item1]\ntype=bed\nfile_path=/r\n");
  EXPECT_EQ(platform.messages, std::vector<std::string>(3, "Couldn't open destination file!"));
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(project.filePath, path);
  EXPECT_EQ(ReadFile(blocked + "inside"), "still here");
  EXPECT_EQ(ReadFile(path), "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
}

TEST_F(Workspace, MergeAddsItemsAndKeepsTheProjectsName) {
  project.name = "mine.kvs";
  // Merging keeps the project's name, marks it modified, adds the fixture's one COD region and
  // refreshes once; merging a missing file shows no message.
  project.MergeWorkspace(kFixtures + "every_kind.kvs");
  EXPECT_EQ(project.name, "mine.kvs");
  EXPECT_TRUE(project.isModified());
  EXPECT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(platform.refreshes, 1);
  project.MergeWorkspace(scratch.path() + "absent.kvs");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Workspace, ExportWritesTheCurrentItemAlone) {
  ASSERT_TRUE(project.OpenWorkspace(kFixtures + "every_kind.kvs"));
  // Export saves only the current item, numbered item1, to the first queued file answer, then
  // refreshes the views last.
  project.SetCurrentItem(&First(category::Signals));
  platform.saveFileAnswers.push_back(scratch.path() + "one.kvs");
  project.ExportItem();
  EXPECT_EQ(ReadFile(scratch.path() + "one.kvs"),
            "[item1]\ntype=bar\nitem_name=sig.bar\nfile_path=/d/sig.bar\n");
  EXPECT_EQ(platform.calls.back(), "refreshViews");
}

// Values that come back from the reader other than they stand in the file
// (quotation marks, blanks inside them, a CR before the line end, 8-bit and
// NUL bytes) are saved so that the next open reads the same project.
TEST_F(Workspace, ValuesTheReaderUnwrapsSurviveSaveAndOpen) {
  using namespace std::string_literals;
  // The reader drops outer quotes ("" quoted "" becomes " quoted "), blanks outside quotes, and
  // one CR before the line end ("/d/x\r\r" becomes "/d/x\r"), but keeps bytes 0xE9, NUL and 0xFF.
  // The literal is split after \xC9 because a hex escape would also take the digit 1. The save
  // must write every value so it reads back the same, and a second save gives the same bytes.
  ASSERT_TRUE(Open(
      "[item\xC9" "1]\ntype=cod\nitem_name=\"\" quoted \"\"\nfile_path= \"/d/a b \" \n"
      "[item2]\ntype=bar\nitem_name=caf\xE9\0\xFF\nfile_path=/d/x\r\r\n"
      "[item3]\ntype=bartilingexp\nitem_name=' set '\nbar_folder=/b\r\r\nlib_num=1\n"
      "sample_num=1\nsample_alias_1=\"\tIP\"\nbar_file_1_1=\"x.bar\r\"\n"s));
  EXPECT_TRUE(platform.messages.empty());
  const auto expectRead = [](CKorvanProject& read) {
    const CItem& cod = *read.categoryAt(category::GenomicRegions).children.at(0);
    EXPECT_EQ(cod.name, "\" quoted \"");
    EXPECT_EQ(cod.filePath, "/d/a b ");
    const CItem& bar = *read.categoryAt(category::Signals).children.at(0);
    EXPECT_EQ(bar.name, "caf\xE9\0\xFF"s);
    EXPECT_EQ(bar.filePath, "/d/x\r");
    const auto& set = static_cast<const CBARTilingArrayExpItem&>(
        *read.categoryAt(category::TilingArrayDatasets).children.at(0));
    EXPECT_EQ(set.name, " set ");
    // A folder value gets a trailing slash even when it ends in a CR.
    EXPECT_EQ(set.barFolder, "/b\r/");
    const auto& group = static_cast<const CItemVec&>(*set.barList().children.at(0));
    EXPECT_EQ(group.name, "\tIP");
    EXPECT_EQ(group.children.at(0)->name, "x.bar\r");
  };
  expectRead(project);

  const std::string saved = scratch.path() + "saved.kvs";
  ASSERT_TRUE(project.SaveWorkspace(saved));
  CKorvanProject reopened(platform);
  ASSERT_TRUE(reopened.OpenWorkspace(saved));
  EXPECT_TRUE(platform.messages.empty());
  expectRead(reopened);
  const std::string resaved = scratch.path() + "resaved.kvs";
  ASSERT_TRUE(reopened.SaveWorkspace(resaved));
  EXPECT_EQ(ReadFile(resaved), ReadFile(saved));
}

TEST_F(Workspace, HostileFilesNeverCrashOrHang) {
  std::string binary;
  // 7919 is odd, so every 256 values of i hit every byte value once.
  for (int i = 0; i < 65536; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xff));
  const std::string full = ReadFile(kFixtures + "every_kind.kvs");
  std::string oddSections;
  for (int i = 0; i < 2000; ++i) {
    // 2000 sections whose names hold 0 to 49 control bytes, each with a control byte as its type.
    oddSections += "[item" + std::string(static_cast<std::size_t>(i % 50), '\x01') + "]\ntype=\x02\n";
  }
  // Empty text, binary bytes, cut-off copies of the fixture, a huge library count with one file,
  // and a negative library count. Only returning is checked; results are ignored.
  const std::string cases[] = {
      "", binary, full.substr(0, full.size() / 2), full.substr(0, 777), oddSections,
      "[item1]\ntype=affytilingexp\nitem_name=x\nbpmap_num=2147483647\nbpmap_file_1=a\n",
      "[item1]\ntype=bartilingexp\nitem_name=x\nlib_num=-5\nsample_num=99\n"};
  for (const auto& text : cases) {
    CKorvanProject fresh(platform);
    fresh.OpenWorkspace(scratch.Write("hostile.kvs", text));
  }

  // A value longer than a reader sees is cut, never taken whole.
  const std::string longPath(4096, 'p');
  // The 4096-character value is cut to its first 1023 characters, and the name taken from it is
  // cut the same way.
  ASSERT_TRUE(Open("[item1]\ntype=cod\nfile_path=" + longPath + "\n"));
  EXPECT_EQ(First(category::GenomicRegions).filePath, longPath.substr(0, 1023));
  EXPECT_EQ(First(category::GenomicRegions).name, longPath.substr(0, 1023));
}

}  // namespace
}  // namespace korvan
