// Loading a result table: header detection, trimming, column titles and the
// window title, from small files that show each rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_platform.h"
#include "scratch_folder.h"
#include "table/table_document.h"

namespace korvan {
namespace {

std::vector<std::string> ItemColumn(const TableDocument& table, std::size_t column) {
  std::vector<std::string> cells;
  for (std::size_t item = 0; item < table.itemCount(); ++item) {
    cells.emplace_back(table.itemCell(item, column));
  }
  return cells;
}

TEST(TableLoading, HeaderTitlesColumnsAndIsNoItem) {
  // CR LF line ends, blank lines and a line of blanks and tabs around the rows.
  const std::string path = KORVAN_TEST_DATA "/table/peaks_with_header.cod";
  TableDocument table(path, TableKind::COD, nullptr);
  testing::RecordingPlatform platform;
  ASSERT_TRUE(table.load(platform));

  EXPECT_TRUE(platform.calls.empty());
  EXPECT_TRUE(table.hasHeader());
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"#id", "chr", "start", "end", "strand"}));
  EXPECT_EQ(table.itemCount(), 10u);
  EXPECT_EQ(table.windowTitle(), path + " (10 items)");
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6",
                                                            "p7", "p8", "p9", "p10"}));
  EXPECT_EQ(table.itemCell(9, 4), "+");  // no CR left on the last cell
}

TEST(TableLoading, WithoutHeaderEveryRowIsAnItemAndColumnsAreNumbered) {
  TableDocument table(KORVAN_TEST_DATA "/table/ragged_without_header.bed", TableKind::BED, nullptr);
  testing::RecordingPlatform platform;
  ASSERT_TRUE(table.load(platform));

  EXPECT_FALSE(table.hasHeader());
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"col1", "col2", "col3", "col4"}));
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"chr1", "chr2", "chr3"}));
  EXPECT_EQ(ItemColumn(table, 3), (std::vector<std::string>{"", "x", ""}));
  EXPECT_EQ(ItemColumn(table, 2), (std::vector<std::string>{"20", "40", ""}));
}

TEST(TableLoading, HeaderShorterThanLongestRowNumbersTheRest) {
  TableDocument table("t.cod", TableKind::COD, nullptr);
  table.loadText("#id\tchr\np1\tchr1\t5\t9\n");
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"#id", "chr", "col3", "col4"}));
  EXPECT_EQ(table.windowTitle(), "t.cod (1 items)");
}

TEST(TableLoading, OnlyTheFirstKeptLineCanBeAHeader) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  table.loadText("a\tb\n#c\td\n");
  EXPECT_FALSE(table.hasHeader());
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"a", "#c"}));
}

TEST(TableLoading, InnerTabsGiveEmptyCellsButEndsAreTrimmed) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  table.loadText("  \ta\t\tb \t\r\n");
  ASSERT_EQ(table.itemCount(), 1u);
  EXPECT_EQ(table.rows().rowCells(0), (std::vector<std::string_view>{"a", "", "b"}));
}

TEST(TableLoading, UnreadableFileLeavesAnEmptyTableTitledByItsPath) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.path() + "missing.cod";
  TableDocument table(path, TableKind::COD, nullptr);
  testing::RecordingPlatform platform;

  EXPECT_FALSE(table.load(platform));
  EXPECT_EQ(platform.errors, (std::vector<std::string>{"Couldn't open source file!\n" + path}));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(table.itemCount(), 0u);
  EXPECT_EQ(table.columnCount(), 0u);
  EXPECT_EQ(table.windowTitle(), path);
}

TEST(TableLoading, EmptyFileGivesNoColumnsAndNoItems) {
  TableDocument table("e.txt", TableKind::TXT, nullptr);
  table.loadText("\n \n\t\n");
  EXPECT_EQ(table.columnCount(), 0u);
  EXPECT_EQ(table.windowTitle(), "e.txt (0 items)");
}

}  // namespace
}  // namespace korvan
