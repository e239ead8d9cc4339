#pragma once
// A tab-delimited table of array values as the tiling-array tools take it:
// an optional header line, then rows whose first fields are kept as text
// (chromosome, position, probe id, ...) and whose other fields are numbers,
// one column per array. "NA", "NaN" and empty fields are missing values.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::tools {

struct ValueTable {
  // The header line without its line end ("#" kept), empty when the file
  // has none. A first line that starts with '#', or whose value fields are
  // not all numbers, is the header.
  std::string header;
  std::vector<std::string> columnNames;  // the value columns' names from the header
  std::vector<std::string> leading;      // per row, its kept fields joined by tabs
  std::vector<std::vector<double>> columns;  // per array, NaN where missing
  std::vector<std::uint64_t> lineNumbers;    // per row, its line in the file, for messages

  std::size_t rows() const { return leading.size(); }
};

// Reads PATH keeping the first LEADING fields of each row as text. Rows of
// unequal length, a row without values or a field that is no number throw
// FormatError naming the file and line.
ValueTable ReadValueTable(const std::string& path, std::size_t leading);

// Whether TEXT stands for a missing value.
bool IsMissingValue(std::string_view text);

}  // namespace korvan::tools
