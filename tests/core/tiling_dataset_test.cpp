/*
 * Tests the pending tiling-array dataset that is assembled before it joins a project. Its
 * libraries form the columns of every sample's CEL slots, so adding, moving or removing a library
 * reshapes all samples, and CEL names taken out of slots are gathered in a returned list. Snapshot
 * turns every state these operations touch into one string, so each test compares whole states.
 * Further tests cover the finish check and its first message, moving a selected block of rows,
 * listing library and CEL files in a folder, and merging the finished dataset into a project
 * through a file under TMPDIR.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "tiling/array_files.h"
#include "tiling/dataset_finish.h"
#include "tiling/dataset_project.h"
#include "tiling/pending_dataset.h"
#include "tiling/selected_moves.h"

namespace korvan {
namespace {

using testing::RecordingPlatform;
using testing::ScratchFolder;
using Slots = std::vector<std::string>;

// Everything the operations may change, as one comparable text.
std::string Snapshot(const PendingAffyDataset& dataset) {
  // Each sample prints as alias, group id, filled count and its slots in brackets, e.g. "S2 g1 n1:
  // [3.cel] []"; an empty slot prints as "[]".
  std::ostringstream out;
  out << "libraries:";
  for (const auto& library : dataset.libraries()) out << ' ' << library;
  for (const auto& sample : dataset.samples()) {
    out << "\n" << sample.alias << " g" << sample.groupId << " n" << sample.filledCount << ':';
    for (const auto& slot : sample.celSlots) out << " [" << slot << ']';
  }
  out << "\nreturned:";
  for (const auto& file : dataset.returnedArrays()) out << ' ' << file;
  out << "\nnext " << dataset.nextSampleNumber();
  return out.str();
}

// Libraries a and b; samples S1 (1.cel, 2.cel) and S2 (3.cel, empty).
PendingAffyDataset TwoByTwo() {
  // CreateNextSample returns the new sample's index, which FillEmptySlots then fills from the top;
  // the snapshots show the samples as S1 and S2 in group 1, with the next number at 3.
  PendingAffyDataset dataset;
  dataset.name = "chip";
  dataset.InsertLibrary(0, "a.bpmap");
  dataset.InsertLibrary(1, "b.bpmap");
  dataset.FillEmptySlots(dataset.CreateNextSample(), {"1.cel", "2.cel"});
  dataset.FillEmptySlots(dataset.CreateNextSample(), {"3.cel"});
  return dataset;
}

TEST(PendingDataset, LibraryChangesReachEverySamplesSlots) {
  PendingAffyDataset dataset = TwoByTwo();
  // Inserting a library at index 0 adds an empty slot at the front of every sample, so the filled
  // counts stay 2 and 1.
  ASSERT_TRUE(dataset.InsertLibrary(0, "top.bpmap"));
  EXPECT_EQ(Snapshot(dataset),
            "libraries: top.bpmap a.bpmap b.bpmap\n"
            "S1 g1 n2: [] [1.cel] [2.cel]\n"
            "S2 g1 n1: [] [3.cel] []\n"
            "returned:\nnext 3");
  // From top, a, b: moving 0 down gives a, top, b, then moving 2 up gives a, b, top. Each slot
  // travels with its library.
  ASSERT_TRUE(dataset.MoveLibraryDown(0));
  ASSERT_TRUE(dataset.MoveLibraryUp(2));
  EXPECT_EQ(Snapshot(dataset),
            "libraries: a.bpmap b.bpmap top.bpmap\n"
            "S1 g1 n2: [1.cel] [2.cel] []\n"
            "S2 g1 n1: [3.cel] [] []\n"
            "returned:\nnext 3");
  // Removing library a empties its slot in both samples; 1.cel and 3.cel go to the returned list
  // in sample order, and the counts fall from 2 to 1 and from 1 to 0.
  ASSERT_TRUE(dataset.RemoveLibrary(0));  // filled in both samples
  EXPECT_EQ(Snapshot(dataset),
            "libraries: b.bpmap top.bpmap\n"
            "S1 g1 n1: [2.cel] []\n"
            "S2 g1 n0: [] []\n"
            "returned: 1.cel 3.cel\nnext 3");
  // TakeReturnedArrays hands over the list and leaves it empty.
  EXPECT_EQ(dataset.TakeReturnedArrays(), (Slots{"1.cel", "3.cel"}));
  EXPECT_TRUE(dataset.returnedArrays().empty());
}

TEST(PendingDataset, SamplesAreCreatedMovedAndDeletedWhole) {
  PendingAffyDataset dataset = TwoByTwo();
  // Trace: Input is inserted at 0 with group 2 and empty slots, giving Input, S1, S2; S1 is
  // renamed IP and given group -1. Moving 0 down gives IP, Input, S2, and moving 2 up gives IP,
  // S2, Input. An explicit alias leaves the next number at 3.
  ASSERT_TRUE(dataset.CreateSample(0, "Input", 2));
  ASSERT_TRUE(dataset.SetAlias(1, "IP"));
  ASSERT_TRUE(dataset.SetGroupId(1, -1));
  ASSERT_TRUE(dataset.MoveSampleDown(0));
  ASSERT_TRUE(dataset.MoveSampleUp(2));
  EXPECT_EQ(Snapshot(dataset),
            "libraries: a.bpmap b.bpmap\n"
            "IP g-1 n2: [1.cel] [2.cel]\n"
            "S2 g1 n1: [3.cel] []\n"
            "Input g2 n0: [] []\n"
            "returned:\nnext 3");
  // Deleting IP puts its two filled names in the returned list; the next sample is appended at
  // index 2 and named S3 from the number 3.
  ASSERT_TRUE(dataset.DeleteSample(0));
  EXPECT_EQ(dataset.returnedArrays(), (Slots{"1.cel", "2.cel"}));
  EXPECT_EQ(dataset.CreateNextSample(), 2);
  EXPECT_EQ(dataset.samples().back().alias, "S3");

  // After ClearSamples the libraries stay, the number restarts at 1, and the snapshot shows the
  // returned list empty as well.
  dataset.ClearSamples();
  EXPECT_EQ(Snapshot(dataset), "libraries: a.bpmap b.bpmap\nreturned:\nnext 1");
}

TEST(PendingDataset, WithoutLibrariesNoSampleIsCreatedAndNoNumberSpent) {
  PendingAffyDataset dataset;
  // With no library there is no slot to create, so both calls fail and the number stays 1.
  EXPECT_EQ(dataset.CreateNextSample(), -1);
  EXPECT_FALSE(dataset.CreateSample(0, "S1", 1));
  EXPECT_EQ(Snapshot(dataset), "libraries:\nreturned:\nnext 1");
}

TEST(PendingDataset, ArraysFillTheEmptySlotsFromTheTopAndMoveWithinOneSample) {
  PendingAffyDataset dataset = TwoByTwo();
  // Inserting c and then d at index 1 gives libraries a, d, c, b; S1 becomes [1.cel] [] [] [2.cel]
  // and S2 [3.cel] [] [] [].
  for (const char* library : {"c.bpmap", "d.bpmap"}) dataset.InsertLibrary(1, library);
  // S2 now: [3.cel] [] [] [] with L = 4; fill two of three, leaving a gap.
  ASSERT_EQ(dataset.FillEmptySlots(1, {"4.cel"}), (std::vector<int>{1}));
  ASSERT_TRUE(dataset.ClearSlot(1, 1));
  ASSERT_TRUE(dataset.FillEmptySlots(1, {"5.cel"}).size() == 1);
  ASSERT_TRUE(dataset.MoveSlotDown(1, 1));  // [3.cel] [] [5.cel] []
  const std::string before = Snapshot(dataset);
  // Three names for two empty slots are refused whole: the result is empty and nothing changes.
  EXPECT_TRUE(dataset.FillEmptySlots(1, {"x.cel", "y.cel", "z.cel"}).empty()) << "one too many";
  EXPECT_EQ(Snapshot(dataset), before);
  // Filling goes top down and skips the filled slot 2, so x lands in slot 1 and y in slot 3.
  EXPECT_EQ(dataset.FillEmptySlots(1, {"x.cel", "y.cel"}), (std::vector<int>{1, 3}));
  EXPECT_EQ(dataset.samples()[1].celSlots, (Slots{"3.cel", "x.cel", "5.cel", "y.cel"}));
  EXPECT_EQ(dataset.samples()[1].filledCount, 4);

  // Moving slot 3 up swaps slots 2 and 3 within S2 only.
  ASSERT_TRUE(dataset.MoveSlotUp(1, 3));
  EXPECT_EQ(dataset.samples()[1].celSlots, (Slots{"3.cel", "x.cel", "y.cel", "5.cel"}));
  EXPECT_EQ(dataset.samples()[0].celSlots, (Slots{"1.cel", "", "", "2.cel"})) << "S1 untouched";
  // Clearing a slot that is already empty still succeeds and leaves the count at 2.
  ASSERT_TRUE(dataset.ClearSlot(0, 1));  // already empty
  EXPECT_EQ(dataset.samples()[0].filledCount, 2);
}

TEST(PendingDataset, OutOfRangeOperationsFailAndChangeNothing) {
  using Operation = std::function<bool(PendingAffyDataset&)>;
  // The base state has two libraries and two samples, so index 2 is one past the end. Each
  // operation must return false and leave the snapshot unchanged; this includes filling with an
  // empty name and setting a folder to the value it already has.
  const std::vector<std::pair<const char*, Operation>> cases = {
      {"insert library before 0", [](auto& d) { return d.InsertLibrary(-1, "x"); }},
      {"insert library past the end", [](auto& d) { return d.InsertLibrary(3, "x"); }},
      {"remove library -1", [](auto& d) { return d.RemoveLibrary(-1); }},
      {"remove library L", [](auto& d) { return d.RemoveLibrary(2); }},
      {"move last library down", [](auto& d) { return d.MoveLibraryDown(1); }},
      {"move first library up", [](auto& d) { return d.MoveLibraryUp(0); }},
      {"move library -1 down", [](auto& d) { return d.MoveLibraryDown(-1); }},
      {"create sample before 0", [](auto& d) { return d.CreateSample(-1, "x", 1); }},
      {"create sample past S", [](auto& d) { return d.CreateSample(3, "x", 1); }},
      {"delete sample S", [](auto& d) { return d.DeleteSample(2); }},
      {"delete sample -1", [](auto& d) { return d.DeleteSample(-1); }},
      {"move last sample down", [](auto& d) { return d.MoveSampleDown(1); }},
      {"move first sample up", [](auto& d) { return d.MoveSampleUp(0); }},
      {"alias of sample S", [](auto& d) { return d.SetAlias(2, "x"); }},
      {"group of sample -1", [](auto& d) { return d.SetGroupId(-1, 3); }},
      {"move last slot down", [](auto& d) { return d.MoveSlotDown(0, 1); }},
      {"move first slot up", [](auto& d) { return d.MoveSlotUp(0, 0); }},
      {"move slot of sample S", [](auto& d) { return d.MoveSlotDown(2, 0); }},
      {"clear slot L", [](auto& d) { return d.ClearSlot(0, 2); }},
      {"clear slot of sample -1", [](auto& d) { return d.ClearSlot(-1, 0); }},
      {"fill sample S", [](auto& d) { return !d.FillEmptySlots(2, {"x.cel"}).empty(); }},
      {"fill with an empty name", [](auto& d) { return !d.FillEmptySlots(1, {""}).empty(); }},
      {"same BPMAP folder", [](auto& d) { return d.ChangeBpmapFolder("/b"); }},
      {"same CEL folder", [](auto& d) { return d.ChangeCelFolder("/c"); }},
  };
  // Each case gets a fresh dataset whose folders are set, so the "same folder" cases compare
  // against these values.
  for (const auto& [what, operation] : cases) {
    PendingAffyDataset dataset = TwoByTwo();
    dataset.bpmapFolder = "/b";
    dataset.celFolder = "/c";
    const std::string before = Snapshot(dataset);
    EXPECT_FALSE(operation(dataset)) << what;
    EXPECT_EQ(Snapshot(dataset), before) << what;
  }
}

TEST(PendingDataset, ANewFolderStartsAfresh) {
  PendingAffyDataset dataset = TwoByTwo();
  // A new CEL folder clears every sample and restarts numbering but keeps the libraries; the old
  // names are not returned.
  ASSERT_TRUE(dataset.ChangeCelFolder("/other/cel"));
  EXPECT_EQ(Snapshot(dataset), "libraries: a.bpmap b.bpmap\nreturned:\nnext 1");
  dataset = TwoByTwo();
  // A new BPMAP folder clears libraries and samples alike and stores the new folder.
  ASSERT_TRUE(dataset.ChangeBpmapFolder("/other/bpmap"));
  EXPECT_EQ(Snapshot(dataset), "libraries:\nreturned:\nnext 1") << "no CEL file comes back";
  EXPECT_EQ(dataset.bpmapFolder, "/other/bpmap");
}

TEST(PendingDataset, FinishCheckGivesTheFirstFailure) {
  // Each case applies a change to TwoByTwo and expects the finish check's message, or nullopt when
  // it passes.
  struct Case {
    const char* what;
    std::function<void(PendingAffyDataset&)> change;
    std::optional<std::string> message;
  };
  // Fills S2's empty slot so both samples hold two arrays.
  const auto complete = [](PendingAffyDataset& d) { d.FillEmptySlots(1, {"4.cel"}); };
  const std::string kBadName = "Please specify a dataset name that can be used as a file name!";
  // The cases follow the check's order: an empty name first, then a name unfit for a file (blank,
  // slash, backslash, leading "..", control byte, quote), then samples without an alias (counted
  // from 1), then samples with fewer arrays than libraries, then group ids. A dataset with no
  // libraries and no samples passes.
  const std::vector<Case> cases = {
      {"complete", complete, std::nullopt},
      {"no library, no sample",
       [](auto& d) {
         d.ChangeBpmapFolder("/x");
       },
       std::nullopt},
      {"empty name", [](auto& d) { d.name.clear(); }, "Please specify a name for the dataset!"},
      {"blank name", [](auto& d) { d.name = " \t "; }, kBadName},
      {"slash", [](auto& d) { d.name = "a/b"; }, kBadName},
      {"backslash", [](auto& d) { d.name = "a\\b"; }, kBadName},
      {"dot dot", [](auto& d) { d.name = "..x"; }, kBadName},
      {"control character", [](auto& d) { d.name = "a\nb"; }, kBadName},
      {"quote", [](auto& d) { d.name = "a\"b"; }, kBadName},
      {"name checked before samples", [](auto& d) { d.name.clear(); d.SetAlias(0, ""); },
       "Please specify a name for the dataset!"},
      {"blanks and dots inside are fine", [&](auto& d) { complete(d); d.name = "chip 1.v2"; },
       std::nullopt},
      {"sample without alias", [](auto& d) { d.SetAlias(1, ""); }, "Sample 2 has no name!"},
      {"incomplete sample", [](auto& d) { d.SetAlias(1, "IP"); },
       "Sample IP has fewer than 2 arrays!"},
      {"library added after filling",
       [&](auto& d) { complete(d); d.InsertLibrary(0, "c.bpmap"); },
       "Sample S1 has fewer than 3 arrays!"},
      {"group 0",
       [&](auto& d) { complete(d); d.SetGroupId(1, 0); },
       "Sample S2 has group id 0! Group ids start at 1."},
      {"groups 1 and 3",
       [&](auto& d) { complete(d); d.SetGroupId(1, 3); },
       "Group 2 has no sample! Please respecify group ids so that group 1, 2, etc. each has at "
       "least one sample!"},
      {"only group 2",
       [&](auto& d) { complete(d); d.SetGroupId(0, 2); d.SetGroupId(1, 2); },
       "Group 1 has no sample! Please respecify group ids so that group 1, 2, etc. each has at "
       "least one sample!"},
      {"negative groups take no part",
       [&](auto& d) { complete(d); d.SetGroupId(0, -4); d.SetGroupId(1, -1); }, std::nullopt},
  };
  // Only the first failure is reported, so "name checked before samples" expects the name message
  // even though a sample also lacks its alias.
  for (const auto& test : cases) {
    PendingAffyDataset dataset = TwoByTwo();
    test.change(dataset);
    EXPECT_EQ(CheckPendingDataset(dataset), test.message) << test.what;
  }
}

TEST(PendingDataset, SelectedRowsMoveAsABlockOrNotAtAll) {
  std::vector<int> moved;
  const auto record = [&](int row) { moved.push_back(row); };
  // {3, 0, 1} cannot move up because row 0 is at the top, and {1, 4} of 5 rows cannot move down
  // because row 4 is last. On failure no row is passed to the callback.
  EXPECT_EQ(MoveSelectedUp({3, 0, 1}, record), "Cannot move the selected block up!");
  EXPECT_EQ(MoveSelectedDown({1, 4}, 5, record), "Cannot move the selected block down!");
  EXPECT_TRUE(moved.empty());
  // A selection given in any order moves up in ascending row order and down in descending order,
  // so the rows leave the block's edge first.
  EXPECT_EQ(MoveSelectedUp({3, 1, 2}, record), std::nullopt);
  EXPECT_EQ(moved, (std::vector<int>{1, 2, 3})) << "from the top down";
  moved.clear();
  EXPECT_EQ(MoveSelectedDown({0, 2}, 4, record), std::nullopt);
  EXPECT_EQ(moved, (std::vector<int>{2, 0})) << "from the bottom up";
}

TEST(ArrayFiles, OnlyTheTwoSpellingsOfTheExtensionAreListedInNameOrder) {
  ScratchFolder scratch;
  // Only ".bpmap" and ".BPMAP" count, so "c.Bpmap", "d.bpmap.txt" and the folder "dir.bpmap" are
  // left out; CEL files follow the same rule.
  for (const char* name : {"b.bpmap", "A.BPMAP", "c.Bpmap", "d.bpmap.txt", "x.cel", "y.CEL",
                           "z.Cel", "w.cel", "A2.bpmap", "a.bpmap", "W.CEL"}) {
    scratch.Write(name, "");
  }
  scratch.Folder("dir.bpmap");
  // Without regard to case, as every list of the project; names equal but
  // for case in byte order, whatever order the folder gives.
  EXPECT_EQ(BpmapFilesIn(scratch.path()), (Slots{"A.BPMAP", "a.bpmap", "A2.bpmap", "b.bpmap"}));
  EXPECT_EQ(CelFilesIn(scratch.path()), (Slots{"W.CEL", "w.cel", "x.cel", "y.CEL"}));
  // A folder that does not exist lists nothing.
  EXPECT_TRUE(CelFilesIn(scratch.path() + "missing").empty());

  Slots names{"a", "C"};
  // InsertSorted returns the index where the name lands: "B" goes between "a" and "C" at 1, then
  // "a2" goes after "a", also at 1.
  EXPECT_EQ(InsertSorted(names, "B"), 1);
  EXPECT_EQ(InsertSorted(names, "a2"), 1);
  EXPECT_EQ(names, (Slots{"a", "a2", "B", "C"}));
}

// The finished dataset joins the project through a one-item file in a
// private folder under TMPDIR.
class DatasetMerge : public ::testing::Test {
 protected:
  // Members are built in declaration order, so scratch must precede tmp, which is made inside it,
  // and platform must precede project, which takes it.
  ScratchFolder scratch;
  std::string tmp = scratch.Folder("tmp");
  RecordingPlatform platform;
  CKorvanProject project{platform};
  std::string savedTmp;

  void SetUp() override {
    // The previous TMPDIR is saved so TearDown can restore it; an empty saved value counts as
    // unset.
    if (const char* old = std::getenv("TMPDIR")) savedTmp = old;
    ::setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (savedTmp.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", savedTmp.c_str(), 1);
    }
  }
  bool TmpIsEmpty() const { return std::filesystem::is_empty(tmp); }
};

TEST_F(DatasetMerge, TheDatasetIsWrittenMergedAndItsFileRemoved) {
  PendingAffyDataset dataset = TwoByTwo();
  dataset.bpmapFolder = "/data/bpmap";
  dataset.celFolder = "/data/cel";
  dataset.FillEmptySlots(1, {"4.cel"});
  dataset.SetGroupId(1, 2);
  // The item text numbers from 1: libraries, samples and each sample's CEL files; group_num is 2
  // because S2 was moved into group 2.
  EXPECT_EQ(DatasetItemText(dataset),
            "[item1]\ntype=affytilingexp\nitem_name=chip\nbpmap_folder=/data/bpmap\n"
            "cel_folder=/data/cel\nbpmap_num=2\nbpmap_file_1=a.bpmap\nbpmap_file_2=b.bpmap\n"
            "sample_num=2\ngroup_num=2\n"
            "sample_alias_1=S1\nsample_group_1=1\ncel_file_1_1=1.cel\ncel_file_1_2=2.cel\n"
            "sample_alias_2=S2\nsample_group_2=2\ncel_file_2_1=3.cel\ncel_file_2_2=4.cel\n");

  // After the merge there are no messages, the project is marked modified, and the dataset counts
  // 4 arrays in 2 groups; no file is left under TMPDIR.
  ASSERT_TRUE(AddPendingDataset(project, dataset));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(project.isModified());
  ASSERT_EQ(project.AffyDatasets().size(), 1u);
  const auto& item = static_cast<const CAffyTilingArrayExpItem&>(*project.AffyDatasets()[0]);
  EXPECT_EQ(item.name, "chip");
  EXPECT_EQ(item.arrayCount, 4);
  EXPECT_EQ(item.groupCount, 2);
  // Child 1 of the CEL list is sample 2, whose child 1 is its second array, joined to the CEL
  // folder.
  EXPECT_EQ(static_cast<const CItemVec&>(*item.celList().children[1]).children[1]->filePath,
            "/data/cel/4.cel");
  EXPECT_TRUE(TmpIsEmpty());
  // With one tiling dataset in the project, the next default name ends in 2.
  EXPECT_EQ(NewPendingDataset(project).name, "AffyTilingData2");
}

TEST_F(DatasetMerge, AFailedMergeStillRemovesTheFile) {
  // A dataset with no libraries and no samples passes the finish check, but reading its item is
  // refused: AddPendingDataset still returns true, and the reader's message is recorded.
  PendingAffyDataset dataset;  // passes the finish check, but the reader refuses it
  dataset.name = "empty";
  ASSERT_TRUE(AddPendingDataset(project, dataset));
  EXPECT_EQ(platform.messages,
            (Slots{"Error: item1 contains an empty affymetrix tiling array data set!"}));
  EXPECT_TRUE(project.AffyDatasets().empty());
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(DatasetMerge, AFileThatCannotBeWrittenLeavesOnlyTheModifiedMark) {
  ::setenv("TMPDIR", (tmp + "missing").c_str(), 1);
  EXPECT_FALSE(AddPendingDataset(project, TwoByTwo()));
  EXPECT_EQ(platform.messages, (Slots{"Couldn't open destination file!"}));
  EXPECT_TRUE(project.isModified());
  EXPECT_TRUE(project.AffyDatasets().empty());

  ::setenv("TMPDIR", tmp.c_str(), 1);
  PendingAffyDataset tooLong = TwoByTwo();
  // A 300-character name also fails and adds a second message, and nothing is left under tmp.
  tooLong.name = std::string(300, 'x');
  EXPECT_FALSE(AddPendingDataset(project, tooLong));
  EXPECT_EQ(platform.messages.size(), 2u);
  EXPECT_TRUE(TmpIsEmpty()) << "the private folder goes too";
}

TEST_F(DatasetMerge, ANameAnyTilingDatasetHoldsIsRefused) {
  // Names are checked against both tiling kinds and compared with case, so "Chip" passes; the
  // dataset's own finish check runs before the name check.
  project.AddItem(std::make_unique<CAffyTilingArrayExpItem>("chip"));
  project.AddItem(std::make_unique<CBARTilingArrayExpItem>("bars"));
  PendingAffyDataset dataset = TwoByTwo();
  dataset.FillEmptySlots(1, {"4.cel"});
  EXPECT_EQ(CheckDatasetJoins(project, dataset), "A dataset named chip already exists!");
  dataset.name = "bars";
  EXPECT_EQ(CheckDatasetJoins(project, dataset), "A dataset named bars already exists!");
  dataset.name = "Chip";
  EXPECT_EQ(CheckDatasetJoins(project, dataset), std::nullopt) << "names differ in case";
  dataset.ClearSlot(0, 0);
  EXPECT_EQ(CheckDatasetJoins(project, dataset), "Sample S1 has fewer than 2 arrays!")
      << "the dataset's own checks come first";
}

TEST_F(DatasetMerge, TheDefaultNameCountsTheTilingDatasets) {
  // The default name counts both tiling kinds: with two datasets it ends in 3. It starts with no
  // libraries.
  project.AddItem(std::make_unique<CAffyTilingArrayExpItem>("one"));
  project.AddItem(std::make_unique<CBARTilingArrayExpItem>("two"));
  const PendingAffyDataset dataset = NewPendingDataset(project);
  EXPECT_EQ(dataset.name, "AffyTilingData3");
  EXPECT_TRUE(dataset.libraries().empty());
}

}  // namespace
}  // namespace korvan
