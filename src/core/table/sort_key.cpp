#include "table/sort_key.h"

#include <charconv>
#include <limits>

namespace korvan {

namespace {

// Like strtod from the given position, but independent of the locale and
// without hexadecimal numbers. A value beyond the range of double becomes
// infinity or 0, as strtod gives.
double LeadingNumber(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc::result_out_of_range) return value;
  long double wide = 0;
  std::from_chars(text.data(), result.ptr, wide);
  return wide > 1 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

SortKey MakeSortKey(std::string_view cell) {
  const std::size_t start = cell.find_first_of("0123456789.");
  if (start == std::string_view::npos) return {cell, 0};
  return {cell.substr(0, start), LeadingNumber(cell.substr(start))};
}

int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (const int byPrefix = a.prefix.compare(b.prefix); byPrefix != 0) return byPrefix;
  if (a.number < b.number) return -1;
  return b.number < a.number ? 1 : 0;
}

}  // namespace korvan
