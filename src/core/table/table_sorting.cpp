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
  keys_.clear();
  keys_.resize(columnCount);
}

void TableSorter::sortByColumn(const TableCells& cells, std::vector<std::uint32_t>& order,
                               std::size_t column) {
  if (column >= keys_.size()) return;
  if (!keys_[column]) keys_[column] = std::make_unique<ColumnKeys>(cells, column);
  AddSortClick(criteria_, column);

  struct Step {
    const ColumnKeys* keys;
    bool ascending;
  };
  std::vector<Step> steps;
  for (const SortCriterion& c : criteria_) steps.push_back({keys_[c.column].get(), c.ascending});
  std::stable_sort(order.begin(), order.end(), [&steps](std::uint32_t a, std::uint32_t b) {
    for (const Step& step : steps) {
      if (const int byKey = step.keys->compare(a, b); byKey != 0) {
        return step.ascending ? byKey < 0 : byKey > 0;
      }
    }
    return false;
  });
}

}  // namespace korvan
