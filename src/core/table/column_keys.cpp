#include "table/column_keys.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "table/sort_key.h"

namespace korvan {

ColumnKeys::ColumnKeys(const TableCells& cells, std::size_t column) {
  const std::size_t rows = cells.rowCount();
  // Until the ranks are known the rank slots hold the prefix lengths, so a
  // million-row column needs no second array of prefixes.
  std::vector<std::uint32_t>& prefixLengths = prefixRanks_;
  prefixLengths.resize(rows);
  numbers_.resize(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const SortKey key = MakeSortKey(cells.cell(row, column));
    prefixLengths[row] = static_cast<std::uint32_t>(key.prefix.size());
    numbers_[row] = key.number;
  }
  auto prefixOf = [&](std::size_t row) { return cells.cell(row, column).substr(0, prefixLengths[row]); };

  std::vector<std::uint32_t> byPrefix(rows);
  std::iota(byPrefix.begin(), byPrefix.end(), 0u);
  std::sort(byPrefix.begin(), byPrefix.end(),
            [&](std::uint32_t a, std::uint32_t b) { return prefixOf(a) < prefixOf(b); });
  std::uint32_t rank = 0;
  std::string_view previous;
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string_view prefix = prefixOf(byPrefix[i]);
    if (i > 0 && prefix != previous) ++rank;
    previous = prefix;
    prefixRanks_[byPrefix[i]] = rank;
  }
}

}  // namespace korvan
