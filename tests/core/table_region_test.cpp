// The widened region "Display" shows for a row of a region table.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "table/display_region.h"

namespace korvan {
namespace {

// The expected values are the strings Display would use; start is also compared numerically in the
// test below.
struct RegionCase {
  const char* name;
  TableKind kind;
  std::vector<std::string_view> row;
  std::string chromosome;
  std::string start;
  std::string end;
};

// The region is widened by four times its length on each side, for example 1000 to 1100 becoming
// 600 to 1500. The start is held at 1, so 10 to 100 gives 1 to 460. A first cell starting with any
// case of "chr" is taken as the chromosome with that prefix lowercased; otherwise the second cell
// is. Missing cells read as 0, so start 50 and end 0 give 250 and -200.
const RegionCase kRegionCases[] = {
    {"CodWithIdColumn", TableKind::COD, {"p1", "chr5", "1000", "1100", "+"}, "chr5", "600", "1500"},
    {"StartHeldAtOne", TableKind::COD, {"p1", "chr5", "10", "100"}, "chr5", "1", "460"},
    {"CodFirstCellUpperCaseChr", TableKind::COD, {"CHR3", "100", "200"}, "chr3", "1", "600"},
    {"CodFirstCellChrWithoutNumber", TableKind::COD, {"Chr", "100", "200"}, "chr", "1", "600"},
    {"BedChrRewritten", TableKind::BED, {"cHr7", "1000", "1010"}, "chr7", "960", "1050"},
    {"BedOtherNameKept", TableKind::BED, {"scaffold_9", "1000", "1010"}, "scaffold_9", "960", "1050"},
    {"LeadingPartOfNumbers", TableKind::BED, {"chr1", "1000.7", "1010xyz"}, "chr1", "960", "1050"},
    {"MissingCellsReadAsZero", TableKind::COD, {"p9", "chr2", "50"}, "chr2", "250", "-200"},
    // 5e - 4s beyond the int range is held at its top instead of wrapping.
    {"HugeCoordinatesDoNotWrap", TableKind::BED, {"chr1", "0", "2000000000"}, "chr1", "1",
     "2147483647"},
};

class TableRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(TableRegionTest, Widened) {
  const RegionCase& c = GetParam();
  const auto region = DisplayRegionOf(c.kind, c.row);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->chromosome, c.chromosome);
  EXPECT_EQ(region->startText, c.start);
  EXPECT_EQ(region->endText, c.end);
  // startText must be exactly the decimal text of the numeric start.
  EXPECT_EQ(std::to_string(region->start), c.start);
}

INSTANTIATE_TEST_SUITE_P(Rows, TableRegionTest, ::testing::ValuesIn(kRegionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableRegion, TextTablesHaveNoRegion) {
  const std::vector<std::string_view> row = {"chr1", "10", "20"};
  // A TXT table gives no region at all.
  EXPECT_FALSE(DisplayRegionOf(TableKind::TXT, row));
}

}  // namespace
}  // namespace korvan
