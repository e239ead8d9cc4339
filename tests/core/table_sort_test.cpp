// Natural sort keys and the multi-column sort of the table document.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "table/sort_key.h"
#include "table/table_document.h"

namespace korvan {
namespace {

// One parameter: a cell and the prefix and number MakeSortKey is expected to split it into.
struct KeyCase {
  std::string cell;
  std::string prefix;
  double number;
};

class TableSortKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TableSortKeyTest, SplitsPrefixAndNumber) {
  const KeyCase& c = GetParam();
  const SortKey key = MakeSortKey(c.cell);
  EXPECT_EQ(key.prefix, c.prefix);
  EXPECT_DOUBLE_EQ(key.number, c.number);
}

// Worked cases: "2.5e3kb" has an empty prefix and reads the exponent, giving 2500; "v1.2.3" stops
// reading at the second dot, giving 1.2; "1e999" overflows to HUGE_VAL; "0x1A" gives prefix "" and
// number 0; "chrX" and "" have no digits, so the number is 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableSortKeyTest,
    ::testing::Values(KeyCase{"chr10", "chr", 10}, KeyCase{"x.5", "x", 0.5},
                      KeyCase{"chrX", "chrX", 0}, KeyCase{"", "", 0},
                      KeyCase{"2.5e3kb", "", 2500},
                      // the sign is text: only digits and dots start the number
                      KeyCase{"abc-5", "abc-", 5},
                      // decimal only, no hexadecimal
                      KeyCase{"0x1A", "", 0}, KeyCase{"v1.2.3", "v", 1.2},
                      KeyCase{".", "", 0}, KeyCase{"1e999", "", HUGE_VAL}));

// Prefixes decide first, byte by byte as unsigned: "B" (0x42) precedes "a" (0x61) and "z" precedes
// byte 0xE9. With equal prefixes the number decides: "x.5" is 0.5 against 1, and "p07" equals "p7"
// because both read as 7.
TEST(TableSortKey, PrefixesCompareAsUnsignedBytesAndALeadingPartIsSmaller) {
  EXPECT_LT(CompareSortKeys(MakeSortKey("chr"), MakeSortKey("chrX")), 0);
  EXPECT_LT(CompareSortKeys(MakeSortKey("B"), MakeSortKey("a")), 0);
  EXPECT_LT(CompareSortKeys(MakeSortKey("z"), MakeSortKey("\xe9")), 0);
  EXPECT_LT(CompareSortKeys(MakeSortKey("x.5"), MakeSortKey("x1")), 0);
  EXPECT_EQ(CompareSortKeys(MakeSortKey("p07"), MakeSortKey("p7")), 0);
}

// The first column of the items after clicking the given columns in order.
std::vector<std::string> AfterClicks(const std::string& text, std::initializer_list<std::size_t> clicks) {
  // Loads the text as a TXT table, clicks each column in turn and returns column 0 of every item
  // in the shown order.
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  table.loadText(text);
  for (std::size_t column : clicks) table.sortByColumn(column);
  std::vector<std::string> ids;
  for (std::size_t item = 0; item < table.itemCount(); ++item) ids.emplace_back(table.itemCell(item, 0));
  return ids;
}

using Ids = std::vector<std::string>;

TEST(TableSort, ChromosomesSortNaturally) {
  const std::string text = "a\tchr1\nb\tchr10\nc\tchr2\nd\tchrX\n";
  // chr1, chr2, chr10 order by number; chrX has the longer prefix "chrX", so it comes last. A
  // second click on the same column reverses the order and a third restores ascending.
  EXPECT_EQ(AfterClicks(text, {1}), (Ids{"a", "c", "b", "d"}));
  EXPECT_EQ(AfterClicks(text, {1, 1}), (Ids{"d", "b", "c", "a"}));
  EXPECT_EQ(AfterClicks(text, {1, 1, 1}), (Ids{"a", "c", "b", "d"}));
}

TEST(TableSort, LaterClickDecidesAndEarlierClickBreaksTiesInItsLastDirection) {
  // column 1 = A, column 2 = B
  const std::string text = "r1\t1\tx\nr2\t2\ty\nr3\t3\tx\nr4\t4\ty\n";
  // With clicks {1, 2}, B ascending puts the x rows first and A ascending orders within them: r1,
  // r3, then r2, r4. With {1, 1, 2}, A was left descending, so the ties come out as r3, r1 and r4,
  // r2.
  EXPECT_EQ(AfterClicks(text, {1, 2}), (Ids{"r1", "r3", "r2", "r4"}));
  EXPECT_EQ(AfterClicks(text, {1, 1, 2}), (Ids{"r3", "r1", "r4", "r2"}));
  // Back to A: it moves to the front ascending again, B now breaks ties.
  EXPECT_EQ(AfterClicks(text, {1, 1, 2, 1}), (Ids{"r1", "r2", "r3", "r4"}));
}

TEST(TableSort, CriteriaListTheMostRecentColumnFirst) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  table.loadText("a\tb\tc\n");
  // Trace: 0 asc; 1 asc in front; 1 again toggles to descending; 2 asc in front; 0 moves to the
  // front ascending. Each column appears once.
  for (std::size_t column : {0, 1, 1, 2, 0}) table.sortByColumn(column);
  EXPECT_EQ(table.sortCriteria(),
            (std::vector<SortCriterion>{{0, true}, {2, true}, {1, false}}));
}

TEST(TableSort, RowsShortOfTheColumnSortAsEmptyCellsAndTiesKeepTheirOrder) {
  // "short" rows lack column 2; "zero" holds 0, which ties with an empty cell.
  const std::string text = "k1\t.\tb\nshort1\t.\nzero\t.\t0\nk2\t.\ta\nshort2\n";
  // short1, short2 and zero all sort as an empty key and tie, keeping their load order, ahead of
  // "a" (k2) and "b" (k1). Descending reverses the keys but still keeps the tied rows in load
  // order.
  EXPECT_EQ(AfterClicks(text, {2}), (Ids{"short1", "zero", "short2", "k2", "k1"}));
  EXPECT_EQ(AfterClicks(text, {2, 2}), (Ids{"k1", "k2", "short1", "zero", "short2"}));
}

TEST(TableSort, HeaderStaysOutOfTheSortAndUnknownColumnsAreIgnored) {
  // The "#zz" header is not an item and stays out of the sort; column 5 does not exist, so that
  // click leaves the load order b, a.
  const std::string text = "#zz\tv\nb\t2\na\t1\n";
  EXPECT_EQ(AfterClicks(text, {0}), (Ids{"a", "b"}));
  EXPECT_EQ(AfterClicks(text, {5}), (Ids{"b", "a"}));
}

// A prefix without digits: n written with the letters a to z.
std::string Letters(unsigned n) {
  // Writes n in base 26 with the lowest letter first after "p": Letters(27) is "pbb" and
  // Letters(0) is "p".
  std::string text = "p";
  for (; n > 0; n /= 26) text.push_back(static_cast<char>('a' + n % 26));
  return text;
}

// Any click sequence gives the order of a stable sort that compares every
// criterion in turn, whether a column has few distinct prefixes or more than
// are hashed.
TEST(TableSort, ClickSequencesMatchAFullComparisonOfEveryCriterion) {
  // A fixed seed gives every run the same table and clicks. The second pass draws column-1
  // prefixes from up to 100000 Letters values, so that column has thousands of distinct prefixes
  // instead of five.
  std::mt19937 random(7);
  const std::vector<std::string> fewPrefixes = {"chr", "chrX", "", "scaffold_", "chrY"};
  for (const int distinctPrefixes : {5, 6000}) {
    SCOPED_TRACE(distinctPrefixes);
    std::string text;
    const int rows = 5000;
    for (int row = 0; row < rows; ++row) {
      text += "r" + std::to_string(row);
      for (int column = 1; column <= 3; ++column) {
        const std::string prefix = distinctPrefixes > 5 && column == 1
                                       ? Letters(random() % 100000)
                                       : fewPrefixes[random() % fewPrefixes.size()];
        // About a quarter of the cells get no number, so prefix-only cells take part.
        text += "\t" + prefix + (random() % 4 == 0 ? "" : std::to_string(random() % 9));
      }
      text += "\n";
    }
    for (int trial = 0; trial < 10; ++trial) {
      TableDocument table("t.txt", TableKind::TXT, nullptr);
      table.loadText(text);
      const TableCells& cells = table.rows();
      // The reference starts in load order; a stable sort over all criteria, checked in the order
      // sortCriteria lists them, must equal the table's rowOfItem for every item.
      std::vector<std::uint32_t> expected(static_cast<std::size_t>(rows));
      for (std::uint32_t row = 0; row < expected.size(); ++row) expected[row] = row;
      // Six clicks, each on one of columns 1 to 3.
      for (int click = 0; click < 6; ++click) table.sortByColumn(1 + random() % 3);
      const auto criteria = table.sortCriteria();
      std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const SortCriterion& c : criteria) {
          const int order = CompareSortKeys(MakeSortKey(cells.cell(a, c.column)),
                                            MakeSortKey(cells.cell(b, c.column)));
          // The first criterion that tells the rows apart decides, in that criterion's direction;
          // full ties return false, so the stable sort keeps load order.
          if (order != 0) return c.ascending ? order < 0 : order > 0;
        }
        return false;
      });
      for (std::size_t item = 0; item < expected.size(); ++item) {
        ASSERT_EQ(table.rowOfItem(item), expected[item]) << "trial " << trial << ", item " << item;
      }
    }
  }
}

// Loading new text drops the criteria, so the new rows stay in file order with "d" first.
TEST(TableSort, ReloadingForgetsTheCriteria) {
  TableDocument table("t.txt", TableKind::TXT, nullptr);
  table.loadText("b\na\n");
  table.sortByColumn(0);
  table.loadText("d\nc\n");
  EXPECT_TRUE(table.sortCriteria().empty());
  EXPECT_EQ(table.itemCell(0, 0), "d");
}

}  // namespace
}  // namespace korvan
