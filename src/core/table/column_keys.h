#pragma once
// The sort keys of one column for every row, built once. Prefixes are
// replaced by their rank among the column's distinct prefixes, so sorting
// compares two integers and two doubles instead of two strings.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/table_cells.h"

namespace korvan {

class ColumnKeys {
 public:
  // A row without the column gets the key of an empty cell.
  ColumnKeys(const TableCells& cells, std::size_t column);

  int compare(std::size_t rowA, std::size_t rowB) const {
    if (prefixRanks_[rowA] != prefixRanks_[rowB]) return prefixRanks_[rowA] < prefixRanks_[rowB] ? -1 : 1;
    if (numbers_[rowA] < numbers_[rowB]) return -1;
    return numbers_[rowB] < numbers_[rowA] ? 1 : 0;
  }

 private:
  // The ranks for a column of many distinct prefixes.
  void RankBySorting(const TableCells& cells, std::size_t column);

  std::vector<std::uint32_t> prefixRanks_;
  std::vector<double> numbers_;
};

}  // namespace korvan
