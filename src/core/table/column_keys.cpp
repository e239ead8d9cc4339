#include "table/column_keys.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "table/sort_key.h"

namespace korvan {

namespace {

// Beyond this many distinct prefixes (a column of names without digits) a
// hash of them would cost more memory than sorting the rows by prefix.
constexpr std::size_t kMostHashedPrefixes = 4096;

}  // namespace

ColumnKeys::ColumnKeys(const TableCells& cells, std::size_t column) {
  const std::size_t rows = cells.rowCount();
  prefixRanks_.resize(rows);
  numbers_.resize(rows);
  // Most columns have a handful of distinct prefixes (chromosome names, or
  // none before a number): each gets an id as it is met, in one pass.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::vector<std::string_view> prefixes;
  std::size_t row = 0;
  for (; row < rows && prefixes.size() <= kMostHashedPrefixes; ++row) {
    const SortKey key = MakeSortKey(cells.cell(row, column));
    const auto [found, added] = ids.try_emplace(key.prefix, static_cast<std::uint32_t>(prefixes.size()));
    if (added) prefixes.push_back(key.prefix);
    prefixRanks_[row] = found->second;
    numbers_[row] = key.number;
  }
  if (row == rows) {
    // Ids become ranks in byte order of their prefixes.
    std::vector<std::uint32_t> byPrefix(prefixes.size());
    std::iota(byPrefix.begin(), byPrefix.end(), 0u);
    std::sort(byPrefix.begin(), byPrefix.end(),
              [&](std::uint32_t a, std::uint32_t b) { return prefixes[a] < prefixes[b]; });
    std::vector<std::uint32_t> rankOfId(prefixes.size());
    for (std::uint32_t rank = 0; rank < byPrefix.size(); ++rank) rankOfId[byPrefix[rank]] = rank;
    for (std::uint32_t& slot : prefixRanks_) slot = rankOfId[slot];
    return;
  }
  RankBySorting(cells, column);
}

void ColumnKeys::RankBySorting(const TableCells& cells, std::size_t column) {
  const std::size_t rows = cells.rowCount();
  // Until the ranks are known the rank slots hold the prefix lengths, so a
  // million-row column needs no second array of prefixes.
  std::vector<std::uint32_t>& prefixLengths = prefixRanks_;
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
