#pragma once
// The natural sort key of a cell: the text before its first digit or dot,
// then the number that starts there, so chr2 sorts before chr10.

#include <string_view>

namespace korvan {

struct SortKey {
  std::string_view prefix;  // a view into the cell
  double number = 0;
};

// The number is read in decimal notation (with an optional fraction and
// exponent) whatever the locale; 0 when the cell holds no digit or dot.
SortKey MakeSortKey(std::string_view cell);

// Negative, zero or positive: prefixes byte by byte (a prefix that begins
// the other is smaller), then the numbers.
int CompareSortKeys(const SortKey& a, const SortKey& b);

}  // namespace korvan
