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

// Walks items rather than rows, so a header row never shows up in the result.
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

  // A successful load makes no platform call.
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_TRUE(table.hasHeader());
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"#id", "chr", "start", "end", "strand"}));
  EXPECT_EQ(table.itemCount(), 10u);
  // The title is the path followed by the item count in parentheses.
  EXPECT_EQ(table.windowTitle(), path + " (10 items)");
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6",
                                                            "p7", "p8", "p9", "p10"}));
  // The tenth item is the last line of the file, and its last cell must not keep the CR of the CR
  // LF end.
  EXPECT_EQ(table.itemCell(9, 4), "+");  // no CR left on the last cell
}

TEST(TableLoading, WithoutHeaderEveryRowIsAnItemAndColumnsAreNumbered) {
  // Titles follow the table kind and not the file's extension, so this .bed file loaded as TXT
  // gets numbered titles.
  TableDocument table(KORVAN_TEST_DATA "/table/ragged_without_header.bed", TableKind::TXT, nullptr);
  testing::RecordingPlatform platform;
  ASSERT_TRUE(table.load(platform));

  EXPECT_FALSE(table.hasHeader());
  // Columns are counted up to the longest row and numbered from 1.
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"col1", "col2", "col3", "col4"}));
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"chr1", "chr2", "chr3"}));
  // A row shorter than the longest one reads its missing cells as empty.
  EXPECT_EQ(ItemColumn(table, 3), (std::vector<std::string>{"", "x", ""}));
  EXPECT_EQ(ItemColumn(table, 2), (std::vector<std::string>{"20", "40", ""}));
}

// BED columns are titled by field position up to the twelfth, and any further ones are numbered. A
// header row's own titles win for the columns it covers, as "#c" and "from" do here. A COD table
// without a header gets numbered titles only.
TEST(TableLoading, BedColumnsAreTitledByTheirFields) {
  using Titles = std::vector<std::string>;
  struct Case {
    TableKind kind;
    const char* text;
    Titles titles;
  };
  const Case cases[] = {
      {TableKind::BED, "chr1\t10\t20\tp1\t7\t+\n",
       {"chrom", "start", "end", "name", "score", "strand"}},
      {TableKind::BED, "chr1\t10\t20\n", {"chrom", "start", "end"}},
      {TableKind::BED, "chr1\t10\t20\tp\t0\t+\t10\t20\t0\t1\t10,\t0,\textra\n",
       {"chrom", "start", "end", "name", "score", "strand", "thickStart", "thickEnd", "itemRgb",
        "blockCount", "blockSizes", "blockStarts", "col13"}},
      {TableKind::BED, "#c\tfrom\nchr1\t10\t20\tp1\n", {"#c", "from", "end", "name"}},
      {TableKind::COD, "p1\tchr1\t10\t20\n", {"col1", "col2", "col3", "col4"}},
  };
  for (const auto& c : cases) {
    TableDocument table("t", c.kind, nullptr);
    table.loadText(c.text);
    EXPECT_EQ(table.columnTitles(), c.titles) << c.text;
  }
}

TEST(TableLoading, HeaderShorterThanLongestRowNumbersTheRest) {
  TableDocument table("t.cod", TableKind::COD, nullptr);
  table.loadText("#id\tchr\np1\tchr1\t5\t9\n");
  // A header of two titles under a four-cell row: titles 3 and 4 are numbered by position.
  EXPECT_EQ(table.columnTitles(), (std::vector<std::string>{"#id", "chr", "col3", "col4"}));
  // The count is written as "1 items" even for a single item.
  EXPECT_EQ(table.windowTitle(), "t.cod (1 items)");
}

TEST(TableLoading, OnlyTheFirstKeptLineCanBeAHeader) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  // A line starting with "#" that is not the first kept line is an ordinary item.
  table.loadText("a\tb\n#c\td\n");
  EXPECT_FALSE(table.hasHeader());
  EXPECT_EQ(ItemColumn(table, 0), (std::vector<std::string>{"a", "#c"}));
}

TEST(TableLoading, InnerTabsGiveEmptyCellsButEndsAreTrimmed) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  // Blanks, tabs and the CR at the line's ends are trimmed, but the two inner tabs still make an
  // empty middle cell.
  table.loadText("  \ta\t\tb \t\r\n");
  ASSERT_EQ(table.itemCount(), 1u);
  EXPECT_EQ(table.rows().rowCells(0), (std::vector<std::string_view>{"a", "", "b"}));
}

TEST(TableLoading, UnreadableFileLeavesAnEmptyTableTitledByItsPath) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.path() + "missing.cod";
  TableDocument table(path, TableKind::COD, nullptr);
  testing::RecordingPlatform platform;

  // An unreadable file fails the load, shows the error with its path and adds no message.
  EXPECT_FALSE(table.load(platform));
  EXPECT_EQ(platform.errors, (std::vector<std::string>{"Couldn't open source file!\n" + path}));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(table.itemCount(), 0u);
  EXPECT_EQ(table.columnCount(), 0u);
  // Unlike an empty file, the title here is the bare path with no count.
  EXPECT_EQ(table.windowTitle(), path);
}

TEST(TableLoading, EmptyFileGivesNoColumnsAndNoItems) {
  TableDocument table("e.txt", TableKind::TXT, nullptr);
  // Lines holding only blanks or tabs are dropped, which leaves no rows at all.
  table.loadText("\n \n\t\n");
  EXPECT_EQ(table.columnCount(), 0u);
  EXPECT_EQ(table.windowTitle(), "e.txt (0 items)");
}

}  // namespace
}  // namespace korvan
