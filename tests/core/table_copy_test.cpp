// The copy texts of region tables and the row they act on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "recording_platform.h"
#include "table/copy_texts.h"
#include "table/table_document.h"

namespace korvan {
namespace {

using Cells = std::vector<std::string_view>;

// Nine titles; the copy texts name cells from the seventh onward by the first row's title at the
// same position.
const Cells kHeader = {"#id", "chr", "start", "end", "strand", "score", "reads", "fdr", "rank"};

struct CopyCase {
  const char* name;
  Cells row;
  Cells first;
  std::string copy;
  std::string minCopy;
  std::string column7;
};

// Worked case: the full copy is "#" id, chr ":" start "-" end ", " blank, strand, score, then ",
// title = cell" for each later cell, giving "#p1 chr5:1000-1100,  + 7.5, reads = 3". A cell with
// no title in the first row is added bare, as "b" is. The min copy adds only the ninth cell, named
// by the ninth title or by an empty name. Column7Text is the seventh cell, or empty when the row
// is shorter.
const CopyCase kCopyCases[] = {
    {"PeakRowUnderHeader", {"p1", "chr5", "1000", "1100", "+", "7.5", "3"}, kHeader,
     "#p1 chr5:1000-1100,  + 7.5, reads = 3", "#p1 chr5:1000-1100,  + 7.5", "3"},
    {"NinthCellNamedByMinCopy",
     {"p2", "chr1", "5", "9", "-", "1", "2", "0.01", "4"}, kHeader,
     "#p2 chr1:5-9,  - 1, reads = 2, fdr = 0.01, rank = 4", "#p2 chr1:5-9,  - 1, rank = 4", "2"},
    {"CellsBeyondTheFirstRowAreUnnamed",
     {"p3", "chr2", "1", "2", "+", "0", "a", "b"}, {"#id", "chr", "s", "e", "t", "v", "n"},
     "#p3 chr2:1-2,  + 0, n = a, b", "#p3 chr2:1-2,  + 0", "a"},
    {"MinCopyWithFirstRowShortOfTheNinthCell",
     {"p4", "chr2", "1", "2", "+", "0", "a", "b", "c"}, {"#id", "chr"},
     "#p4 chr2:1-2,  + 0, a, b, c", "#p4 chr2:1-2,  + 0,  = c", "a"},
    {"ShortRowLeavesItsMissingCellsEmpty", {"p5", "chr7"}, kHeader,
     "#p5 chr7:-,   ", "#p5 chr7:-,   ", ""},
    {"FiveCellsEndWithTheBlank", {"p6", "chr7", "1", "2", "+"}, kHeader,
     "#p6 chr7:1-2,  + ", "#p6 chr7:1-2,  + ", ""},
};

class TableCopyTextTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TableCopyTextTest, Texts) {
  const CopyCase& c = GetParam();
  EXPECT_EQ(FullCopyText(c.row, c.first), c.copy);
  EXPECT_EQ(MinCopyText(c.row, c.first), c.minCopy);
  EXPECT_EQ(Column7Text(c.row), c.column7);
}

INSTANTIATE_TEST_SUITE_P(Rows, TableCopyTextTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableCopy, CodTablePutsTheRowsTextOnTheClipboardUsingTheHeader) {
  // The table's path ends in .cod and its kind is COD.
  TableDocument table("peaks.cod", TableKind::COD, nullptr);
  table.loadText("#id\tchr\tstart\tend\tstrand\tscore\treads\np1\tchr5\t1000\t1100\t+\t7.5\t3\n");
  testing::RecordingPlatform platform;
  // rowOfItem(0) gives the row of the first item, the one below the header row.
  EXPECT_TRUE(CopyRowToClipboard(platform, table, CopyCommand::Copy, table.rowOfItem(0)));
  EXPECT_EQ(platform.clipboard, "#p1 chr5:1000-1100,  + 7.5, reads = 3");
}

// BED and TXT tables copy nothing with any command, and neither does a COD table with no row; an
// empty calls list means the platform was never touched.
TEST(TableCopy, OtherKindsAndNoRowCopyNothing) {
  for (TableKind kind : {TableKind::BED, TableKind::TXT}) {
    TableDocument table("t", kind, nullptr);
    table.loadText("p1\tchr5\t1\t2\t+\t1\t2\t3\t4\n");
    testing::RecordingPlatform platform;
    for (CopyCommand command : {CopyCommand::Copy, CopyCommand::MinCopy, CopyCommand::CopyColumn7}) {
      EXPECT_FALSE(CopyRowToClipboard(platform, table, command, 0));
    }
    EXPECT_TRUE(platform.calls.empty());
  }
  TableDocument cod("t.cod", TableKind::COD, nullptr);
  cod.loadText("p1\tchr5\t1\t2\n");
  testing::RecordingPlatform platform;
  EXPECT_FALSE(CopyRowToClipboard(platform, cod, CopyCommand::Copy, std::nullopt));
  EXPECT_TRUE(platform.calls.empty());
}

TEST(TableCopy, RightClickedRowWinsOverTheSelection) {
  // The first argument is the right-clicked row and wins when present; otherwise the selection is
  // used, and with neither there is no row.
  EXPECT_EQ(CopyTargetRow(3, 5), 3u);
  EXPECT_EQ(CopyTargetRow(std::nullopt, 5), 5u);
  EXPECT_EQ(CopyTargetRow(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace korvan
