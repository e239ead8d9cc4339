#pragma once
// One row's cells as the copy texts and "Display" read them.

#include <cstddef>
#include <span>
#include <string_view>

namespace korvan {

using RowView = std::span<const std::string_view>;

// A cell the row does not have reads as an empty cell.
inline std::string_view CellOf(RowView row, std::size_t index) {
  return index < row.size() ? row[index] : std::string_view{};
}

}  // namespace korvan
