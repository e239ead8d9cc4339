#pragma once
// Sorting a table by clicked columns: the most recently clicked column
// decides first, earlier clicks break its ties.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "table/column_keys.h"
#include "table/table_cells.h"

namespace korvan {

struct SortCriterion {
  std::size_t column;
  bool ascending;
  bool operator==(const SortCriterion&) const = default;
};

// A click on a column: the first criterion flips, any other column moves to
// the front, ascending.
void AddSortClick(std::vector<SortCriterion>& criteria, std::size_t column);

class TableSorter {
 public:
  // Forgets the criteria and the kept keys.
  void reset(std::size_t columnCount);

  // Applies a click on the column and sorts the row indices in `order`,
  // which must hold the order the earlier clicks gave. The sort is stable:
  // rows that tie on every criterion keep their order.
  void sortByColumn(const TableCells& cells, std::vector<std::uint32_t>& order, std::size_t column);

  const std::vector<SortCriterion>& criteria() const { return criteria_; }
  // The column whose keys are kept for its next click; none before a sort.
  bool hasKeys(std::size_t column) const { return keys_ && keyedColumn_ == column; }

 private:
  std::vector<SortCriterion> criteria_;  // most recent first
  std::size_t columnCount_ = 0;
  // Only the last clicked column's keys are kept, for a click that flips it:
  // the earlier columns' order already lies in the rows' order.
  std::size_t keyedColumn_ = 0;
  std::unique_ptr<ColumnKeys> keys_;
};

}  // namespace korvan
