/*
 * Tests the table window that the workbench opens on a tab-separated file: its title and item
 * count, header clicks that sort in natural order and reverse, Save As writing the sorted rows
 * while Save stays off, one window per file and table kind, copying a row or one cell, showing a
 * row's widened region, and an unreadable file. Each test gets a fresh project in SetUp and writes
 * its file into the scratch folder through Open. Results are read back from the view's model, from
 * what the fake platform records (messages, errors, clipboard, URLs) and from files on disk.
 */
#include <QHeaderView>
#include <QMdiArea>
#include <QTableView>

#include "commands/command_ids.h"
#include "gui_fixture.h"
#include "table/table_document.h"
#include "table_window.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

// Each test gets a new project that owns the tables it opens; some tests close that project to see
// what a table does without one.
class TableWindowTest : public GuiTest {
 protected:
  ProjectDocument* document = nullptr;
  void SetUp() override {
    GuiTest::SetUp();
    document = workbench->newProject();
  }
  // Writes the text to peaks.cod in the scratch folder and opens the path that Write returns,
  // under the fixture's project. Every test that calls it uses that same file name.
  TableWindow* Open(const std::string& text, TableKind kind = TableKind::COD) {
    return workbench->openTable(scratch.Write("peaks.cod", text), kind, &document->project());
  }
  // Reads the cell through the view's model, so it follows the order the view shows after a sort,
  // not the order of the file.
  QString Cell(TableWindow* table, int row, int column) {
    return table->view()->model()->index(row, column).data().toString();
  }
};

// The text has a header line starting with #, a blank line and two data rows. The title counts 2
// items, so neither the header nor the blank line is counted, and the header's first field becomes
// the first column title.
TEST_F(TableWindowTest, ShowsHeaderTitlesAndCountsItems) {
  TableWindow* table = Open("#id\tchr\tstart\tend\tstrand\n\np1\tchr5\t1000\t1100\t+\n"
                            "p2\tchr10\t5\t50\t-\n");
  EXPECT_EQ(table->windowTitle(), QString::fromStdString(scratch.path() + "peaks.cod (2 items)"));
  EXPECT_EQ(table->view()->model()->headerData(0, Qt::Horizontal).toString(), "#id");
  EXPECT_EQ(table->view()->model()->rowCount(), 2);
}

// Natural order compares the numbers inside names by value: chr2 comes before chr10, where plain
// text order would put chr10 first. chrX has no number and sorts after every numbered name. A
// second click on the same column reverses the order, so chrX comes first.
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

// Two clicks leave column 1 descending, so the rows are b (chr10), a (chr2), c (chr1). Row c has a
// fourth field with no header title, so the written header gains col4 for it.
TEST_F(TableWindowTest, SaveAsWritesTheSortedTableAndSaveStaysDisabled) {
  TableWindow* table = Open("#id\tchr\tstart\na\tchr2\t5\nb\tchr10\t9\nc\tchr1\t7\tx\n");
  QHeaderView* header = table->view()->horizontalHeader();
  emit header->sectionClicked(1);
  emit header->sectionClicked(1);
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

  window().updateCommandUi();
  EXPECT_FALSE(window().menuAction(cmd::FileSave)->isEnabled()) << "a table is never modified";
  EXPECT_TRUE(window().menuAction(cmd::FileSaveAs)->isEnabled());

  const std::string target = scratch.path() + "sorted.txt";
  platform->saveFileAnswers.push_back(target);
  window().dispatch(cmd::FileSaveAs);
  EXPECT_EQ(korvan::testing::ReadFile(target),
            "#id\tchr\tstart\tcol4\nb\tchr10\t9\na\tchr2\t5\nc\tchr1\t7\tx\n");
  EXPECT_EQ(korvan::testing::ReadFile(scratch.path() + "peaks.cod"),
            "#id\tchr\tstart\na\tchr2\t5\nb\tchr10\t9\nc\tchr1\t7\tx\n")
      << "the shown file is untouched";

  // A nullopt answer is the user dismissing the file picker: nothing is written and no message is
  // given.
  platform->saveFileAnswers.push_back(std::nullopt);
  window().dispatch(cmd::FileSaveAs);
  EXPECT_TRUE(platform->messages.empty()) << "a cancelled picker writes nothing";

  // Reading the file again drops the sort, and the indicator section of -1 means no column is
  // sorted.
  table->load();
  EXPECT_EQ(header->sortIndicatorSection(), -1) << "a table read again is in file order";
}

// The ./ in the path names the same file by another spelling, and the workbench still finds the
// existing window. It rereads the rewritten file (three rows, in file order) and attaches the
// table to the project that asked, so closing the first project leaves the table attached to the
// second.
TEST_F(TableWindowTest, OpeningAShownFileAgainReadsItInTheSameWindow) {
  TableWindow* table = Open("a\tchr2\nb\tchr1\n");
  emit table->view()->horizontalHeader()->sectionClicked(1);
  ProjectDocument* other = workbench->newProject();
  QMdiArea& area = *window().mdiArea();
  const auto windows = area.subWindowList().size();

  // Rewritten by a second run, and asked for by another path to it.
  scratch.Write("peaks.cod", "a\tchr2\nb\tchr1\nc\tchr3\n");
  TableWindow* again = workbench->openTable(scratch.path() + "./peaks.cod", TableKind::COD,
                                            &other->project());
  EXPECT_EQ(again, table);
  EXPECT_EQ(area.subWindowList().size(), windows);
  EXPECT_EQ(window().activeTable(), table);
  EXPECT_EQ(table->view()->model()->rowCount(), 3);
  EXPECT_EQ(Cell(table, 0, 0), "a") << "read in file order";
  EXPECT_EQ(table->document().project(), &other->project())
      << "the table belongs to the project that asked last";
  workbench->closeProject(document);
  EXPECT_EQ(table->document().project(), &other->project());

  // The same file as another kind of table is another window.
  EXPECT_NE(workbench->openTable(scratch.path() + "peaks.cod", TableKind::BED, &other->project()),
            table);
}

// With nothing selected, Copy leaves the clipboard empty. A selected row is copied as one line
// built from its id, chromosome, start-end, strand, score and reads. After a right click on a row,
// kCopyColumn7 copies only that row's seventh field, the reads, which is 3.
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

// The row spans 1000 to 1100 and the URL asks for 600 to 1500, so the region is widened by 400 on
// each side. Once the project closes, the table keeps its rows but has no project, and Display
// opens nothing.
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

// A missing file still gives a window, with an empty model, and its path is reported through the
// platform's error list.
TEST_F(TableWindowTest, UnreadableFileLeavesAnEmptyTable) {
  TableWindow* table =
      workbench->openTable(scratch.path() + "absent.cod", TableKind::COD, &document->project());
  ASSERT_FALSE(platform->errors.empty());
  EXPECT_EQ(platform->errors.back(), "Couldn't open source file!\n" + scratch.path() + "absent.cod");
  EXPECT_EQ(table->view()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace korvan::gui
