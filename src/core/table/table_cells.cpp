/*
 * Splits a tab-delimited text into rows and cells without copying each cell. Parse keeps the text
 * and records, for each non-empty trimmed line, where it starts and where each of its cells ends
 * relative to that start. cell() and rowCells() then cut views out of the kept text from those
 * offsets.
 */
#include "table/table_cells.h"

#include <algorithm>
#include <cstring>

namespace korvan {

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

TableCells TableCells::Parse(std::string text) {
  TableCells cells;
  cells.text_ = std::move(text);
  const char* const base = cells.text_.data();
  const std::size_t size = cells.text_.size();

  // Reserving the upper bounds up front keeps the peak memory near the final
  // size instead of twice it while the vectors grow.
  const std::size_t lines = static_cast<std::size_t>(std::count(base, base + size, '\n')) + 1;
  // Each row has one cell more than its tabs, so lines + tabs bounds the number of cell ends.
  const std::size_t tabs = static_cast<std::size_t>(std::count(base, base + size, '\t'));
  cells.rowOffsets_.reserve(lines);
  cells.firstCell_.reserve(lines + 1);
  cells.cellEnds_.reserve(lines + tabs);
  cells.firstCell_.push_back(0);

  std::size_t lineStart = 0;
  // After the last line lineStart passes size, ending the loop; a trailing newline adds no row.
  while (lineStart < size) {
    const void* newline = std::memchr(base + lineStart, '\n', size - lineStart);
    const std::size_t lineEnd = newline ? static_cast<const char*>(newline) - base : size;
    std::size_t first = lineStart;
    std::size_t last = lineEnd;
    while (first < last && IsTrimmed(base[first])) ++first;
    while (last > first && IsTrimmed(base[last - 1])) --last;
    // Trimming also drops tabs at both ends, so "a\tb\t" has two cells and a line of only tabs is
    // skipped.
    if (first < last) {
      cells.rowOffsets_.push_back(first);
      for (std::size_t at = first;;) {
        const void* tab = std::memchr(base + at, '\t', last - at);
        const std::size_t cellEnd = tab ? static_cast<const char*>(tab) - base : last;
        // For the row "a\tb" the recorded ends are 1 and 3.
        cells.cellEnds_.push_back(static_cast<std::uint32_t>(cellEnd - first));
        if (!tab) break;
        at = cellEnd + 1;
      }
      cells.firstCell_.push_back(cells.cellEnds_.size());
      // Runs after firstCell_ gains the row's end, so cellCount of the new last row is already
      // complete.
      cells.maxCellCount_ = std::max(cells.maxCellCount_, cells.cellCount(cells.rowCount() - 1));
    }
    lineStart = lineEnd + 1;
  }
  return cells;
}

std::string_view TableCells::cell(std::size_t row, std::size_t column) const {
  // Precondition: row < rowCount(); only the column is checked.
  if (column >= cellCount(row)) return {};
  const std::size_t index = firstCell_[row] + column;
  // In the example, cell 1 begins at 1 + 1 = 2 and has length 3 - 2 = 1, giving "b".
  const std::size_t begin = column == 0 ? 0 : cellEnds_[index - 1] + std::size_t{1};
  return std::string_view(text_).substr(rowOffsets_[row] + begin, cellEnds_[index] - begin);
}

std::vector<std::string_view> TableCells::rowCells(std::size_t row) const {
  std::vector<std::string_view> result;
  result.reserve(cellCount(row));
  for (std::size_t column = 0; column < cellCount(row); ++column) result.push_back(cell(row, column));
  return result;
}

}  // namespace korvan
