#pragma once
// The cells of a tab-delimited file, kept as one copy of the file's text
// plus offsets: a million-row table costs about its file size plus a few
// bytes per cell, with no allocation per cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

class TableCells {
 public:
  // Every line trimmed of blanks, tabs, CR and LF at both ends; empty lines
  // are skipped and the rest are split at every tab.
  static TableCells Parse(std::string text);

  std::size_t rowCount() const { return rowOffsets_.size(); }
  std::size_t cellCount(std::size_t row) const { return firstCell_[row + 1] - firstCell_[row]; }
  // The largest cell count of any row.
  std::size_t maxCellCount() const { return maxCellCount_; }
  // Empty when the row has no such cell.
  std::string_view cell(std::size_t row, std::size_t column) const;
  // The row's cells, for the copy texts and the region.
  std::vector<std::string_view> rowCells(std::size_t row) const;

 private:
  std::string text_;
  std::vector<std::size_t> rowOffsets_;  // where each row's text starts
  std::vector<std::size_t> firstCell_;   // index into cellEnds_, one extra at the end
  // End of each cell relative to its row's start; the next cell starts one
  // byte (the tab) later. 32 bits keep the table small; a line of 4 GiB is
  // not a table anyone displays.
  std::vector<std::uint32_t> cellEnds_;
  std::size_t maxCellCount_ = 0;
};

}  // namespace korvan
