#include <QHeaderView>
#include <QTableView>

#include "commands/command_ids.h"
#include "gui_fixture.h"
#include "table/table_document.h"
#include "table_window.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

class TableWindowTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  void SetUp() override {
    GuiTest::SetUp();
    document = workbench->newProject();
  }
  TableWindow* Open(const std::string& text, TableKind kind = TableKind::COD) {
    return workbench->openTable(scratch.Write("peaks.cod", text), kind, &document->project());
  }
  QString Cell(TableWindow* table, int row, int column) {
    return table->view()->model()->index(row, column).data().toString();
  }
};

TEST_F(TableWindowTest, ShowsHeaderTitlesAndCountsItems) {
  TableWindow* table = Open("#id\tchr\tstart\tend\tstrand\n\np1\tchr5\t1000\t1100\t+\n"
                            "p2\tchr10\t5\t50\t-\n");
  EXPECT_EQ(table->windowTitle(), QString::fromStdString(scratch.path() + "peaks.cod (2 items)"));
  EXPECT_EQ(table->view()->model()->headerData(0, Qt::Horizontal).toString(), "#id");
  EXPECT_EQ(table->view()->model()->rowCount(), 2);
}

TEST_F(TableWindowTest, HeaderClicksSortNaturallyAndFlip) {
  TableWindow* table = Open("a\tchr10\nb\tchr2\nc\tchrX\nd\tchr1\n");
  QHeaderView* header = table->view()->horizontalHeader();
  emit header->sectionClicked(1);
  QStringList order;
  for (int row = 0; row < 4; ++row) order << Cell(table, row, 1);
  EXPECT_EQ(order, (QStringList{"chr1", "chr2", "chr10", "chrX"}));
  emit header->sectionClicked(1);
  EXPECT_EQ(Cell(table, 0, 1), "chrX");
}

TEST_F(TableWindowTest, CopyUsesTheRightClickedRowOrTheSelection) {
  TableWindow* table = Open("#id\tchr\tstart\tend\tstrand\tscore\treads\n"
                            "p1\tchr5\t1000\t1100\t+\t7.5\t3\n");
  window().dispatch(cmd::EditCopy);
  EXPECT_TRUE(platform->clipboard.empty()) << "nothing selected, nothing copied";
  table->view()->selectRow(0);
  window().dispatch(cmd::EditCopy);
  EXPECT_EQ(platform->clipboard, "#p1 chr5:1000-1100,  + 7.5, reads = 3");
  table->rightClickRow(0);
  table->runCommand(TableWindow::kCopyColumn7);
  EXPECT_EQ(platform->clipboard, "3");
}

TEST_F(TableWindowTest, DisplayShowsTheWidenedRegionAndStopsWithoutProject) {
  TableWindow* table = Open("p1\tchr5\t1000\t1100\t+\n");
  document->project().BrowserChoice = 1;
  table->displayRow(0);
  ASSERT_FALSE(platform->urls.empty());
  EXPECT_EQ(platform->urls.back(),
            "http://genome.example.org/cgi-bin/hgTracks?org=Human&db=hg18&position=chr5:600-1500");
  const auto urls = platform->urls.size();
  workbench->closeProject(document);
  table->displayRow(0);
  EXPECT_EQ(platform->urls.size(), urls) << "a table whose project closed shows nothing";
  EXPECT_EQ(table->document().project(), nullptr);
}

TEST_F(TableWindowTest, UnreadableFileLeavesAnEmptyTable) {
  TableWindow* table =
      workbench->openTable(scratch.path() + "absent.cod", TableKind::COD, &document->project());
  EXPECT_EQ(platform->messages.back(), "Couldn't open source file!");
  EXPECT_EQ(table->view()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace korvan::gui
