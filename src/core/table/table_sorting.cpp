#include "table/table_sorting.h"

#include <algorithm>

namespace korvan {

void AddSortClick(std::vector<SortCriterion>& criteria, std::size_t column) {
  if (!criteria.empty() && criteria.front().column == column) {
    criteria.front().ascending = !criteria.front().ascending;
    return;
  }
  std::erase_if(criteria, [column](const SortCriterion& c) { return c.column == column; });
  criteria.insert(criteria.begin(), SortCriterion{column, true});
}

void TableSorter::reset(std::size_t columnCount) {
  criteria_.clear();
  columnCount_ = columnCount;
  keys_.reset();
}

void TableSorter::sortByColumn(const TableCells& cells, std::vector<std::uint32_t>& order,
                               std::size_t column) {
  if (column >= columnCount_) return;
  AddSortClick(criteria_, column);
  if (!hasKeys(column)) {
    keys_.reset();  // before the new keys, so two columns' keys never coexist
    keys_ = std::make_unique<ColumnKeys>(cells, column);
    keyedColumn_ = column;
  }
  // The rows are in the order of the earlier criteria, so a stable sort by
  // this column alone leaves its ties ordered by them: the same order as
  // comparing every criterion in turn, at the cost of one.
  const ColumnKeys& keys = *keys_;
  if (criteria_.front().ascending) {
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys.compare(a, b) < 0; });
  } else {
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys.compare(a, b) > 0; });
  }
}

}  // namespace korvan
