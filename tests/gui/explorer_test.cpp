/*
 * Checks the project explorer tree: a new project's root and categories, how loaded items append
 * and take the selection, the "(default)" caption suffix, refused and keyed deletes, sorting, and
 * what double-click and the matrix context commands do. Each test opens a new project. Load writes
 * the named files into scratch, queues their paths as the fake platform's answer to the next
 * multi-file open, then dispatches the load command, which takes that answer.
 */
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QTreeWidget>

#include "commands/command_ids.h"
#include "commands/menus.h"
#include "explorer_window.h"
#include "gui_fixture.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

class ExplorerTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  ExplorerWindow* explorer = nullptr;

  // The base SetUp runs first because newProject needs its workbench.
  void SetUp() override {
    GuiTest::SetUp();
    document = workbench->newProject();
    explorer = document->explorer();
  }
  CKorvanProject& project() { return document->project(); }
  QTreeWidgetItem* Node(const CItem& item) { return ExplorerWindow::NodeOf(item); }
  // Returns the captions of the item's child nodes in tree order.
  QStringList Children(const CItem& item) {
    QStringList captions;
    QTreeWidgetItem* node = Node(item);
    for (int i = 0; i < node->childCount(); ++i) captions << node->child(i)->text(0);
    return captions;
  }
  void Load(int command, std::vector<std::string> names) {
    std::vector<std::string> paths;
    for (const auto& name : names) paths.push_back(scratch.Write(name, "1 2 3 4\n"));
    platform->openFilesAnswers.push_back(paths);
    window().dispatch(command);
  }
};

// The root has an empty caption and eight category nodes, the third of them Genomic Regions. The
// root starts selected and expanded.
TEST_F(ExplorerTest, NewProjectShowsRootAndCategoriesWithTheRootSelected) {
  QTreeWidget* tree = explorer->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 8);
  EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), "Genomic Regions (BED, COD)");
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(ExplorerTest, NewItemsAppendAndTheFirstOfThemIsSelected) {
  Load(cmd::LoadCod, {"one.cod", "two.cod"});
  const CItemVec& regions = project().categoryAt(category::GenomicRegions);
  EXPECT_EQ(Children(regions), (QStringList{"one.cod", "two.cod"}));
  EXPECT_EQ(explorer->tree()->currentItem(), Node(*regions.children[0]));
  EXPECT_EQ(project().currentItem(), regions.children[0].get());
}

// The last loaded session carries the default. Setting the first as default must move the suffix
// off the other caption in the same refresh.
TEST_F(ExplorerTest, DefaultSuffixMovesInOneRefresh) {
  Load(cmd::LoadBrowserSession, {"a.ini", "b.ini"});
  const CItemVec& sessions = project().categoryAt(category::BrowserSessions);
  EXPECT_EQ(Children(sessions), (QStringList{"a.ini", "b.ini (default)"}));
  explorer->clickNode(Node(*sessions.children[0]));
  explorer->runCommand(cmd::ItemSetDefault);
  EXPECT_EQ(Children(sessions), (QStringList{"a.ini (default)", "b.ini"}));
}

// A category node is refused with a message and keeps its node. For an item, releasing the Delete
// key removes both the item and its node.
TEST_F(ExplorerTest, DeletingACategoryIsRefusedAndAnItemTakesItsNode) {
  const CItemVec& others = project().categoryAt(category::Others);
  explorer->clickNode(Node(others));
  explorer->runCommand(cmd::ItemDelete);
  EXPECT_EQ(platform->messages.back(),
            "This item is not removable by its own. You may try to delete its parent data set as "
            "a whole!");
  EXPECT_NE(Node(others), nullptr);

  Load(cmd::LoadBed, {"x.bed"});
  const CItemVec& regions = project().categoryAt(category::GenomicRegions);
  explorer->clickNode(Node(*regions.children[0]));
  // A key release, not a press, is sent.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(explorer->tree(), &release);
  EXPECT_TRUE(regions.children.empty());
  EXPECT_EQ(Node(regions)->childCount(), 0);
}

// Captions are shown without regard to case, so "a.cod" comes first. The stored children are in
// byte order, where "B" sorts before "a": B.cod, a.cod, b.cod.
TEST_F(ExplorerTest, SortShowsCaptionsWithoutCaseButSavesByteOrder) {
  Load(cmd::LoadCod, {"b.cod", "B.cod", "a.cod"});
  const CItemVec& regions = project().categoryAt(category::GenomicRegions);
  explorer->prepareContextMenu(Node(regions));
  explorer->runCommand(cmd::ItemSort);
  const QStringList shown = Children(regions);
  EXPECT_EQ(shown.front(), "a.cod");
  EXPECT_EQ(regions.children[0]->name, "B.cod");
  EXPECT_EQ(regions.children[1]->name, "a.cod");
}

// A CONS item has no menu, and double-clicking it hands its file to the shell. A BED item opens a
// table window on its file.
TEST_F(ExplorerTest, DisplayGoesByItemType) {
  Load(cmd::LoadCons, {"m.cons"});
  Load(cmd::LoadBed, {"r.bed"});
  EXPECT_TRUE(ExplorerContextMenu(types::CONS).empty()) << "a CONS item has no menu";
  const CItem& cons = *project().categoryAt(category::Motifs).children[0];
  explorer->doubleClickNode(Node(cons));
  EXPECT_EQ(platform->shellOpened.back(), cons.filePath);

  const CItem& bed = *project().categoryAt(category::GenomicRegions).children[0];
  explorer->doubleClickNode(Node(bed));
  ASSERT_FALSE(platform->tables.empty());
  EXPECT_EQ(platform->tables.back().path, bed.filePath);
  EXPECT_NE(window().activeTable(), nullptr);
}

// The context menu sets the item the next commands act on. Change Strand rewrites the matrix file
// in reverse, turning "1 2 3 4" into "4 3 2 1", and Properties shows the file path.
TEST_F(ExplorerTest, MatrixActionsWorkOnTheContextItem) {
  Load(cmd::LoadMat, {"m.mat"});
  const CItem& matrix = *project().categoryAt(category::Motifs).children[0];
  explorer->prepareContextMenu(Node(matrix));
  explorer->runCommand(cmd::MatrixCopyConsensus);
  EXPECT_EQ(platform->clipboard, "X");
  explorer->runCommand(cmd::ItemProperties);
  EXPECT_EQ(platform->messages.back(), matrix.filePath);
  explorer->runCommand(cmd::MatrixChangeStrand);
  EXPECT_EQ(korvan::testing::ReadFile(matrix.filePath), "4 3 2 1\n");
}

}  // namespace
}  // namespace korvan::gui
