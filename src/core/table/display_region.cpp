#include "table/display_region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/text.h"

namespace korvan {

namespace {

bool BeginsWithChr(std::string_view cell) { return EqualsNoCase(cell.substr(0, 3), "chr"); }

// Coordinates near the top of the int range would overflow 5s - 4e; they
// are worked out in 64 bits and held inside the range.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<DisplayRegion> DisplayRegionOf(TableKind kind, RowView row) {
  if (kind == TableKind::TXT) return std::nullopt;
  const std::string_view first = CellOf(row, 0);
  std::size_t startColumn = 1;
  DisplayRegion region;
  if (BeginsWithChr(first)) {
    region.chromosome = "chr" + std::string(first.substr(3));
  } else if (kind == TableKind::BED) {
    region.chromosome = std::string(first);
  } else {
    region.chromosome = std::string(CellOf(row, 1));
    startColumn = 2;
  }
  const std::int64_t s = ToInt(CellOf(row, startColumn));
  const std::int64_t e = ToInt(CellOf(row, startColumn + 1));
  region.start = ClampToInt(std::max<std::int64_t>(5 * s - 4 * e, 1));
  region.end = ClampToInt(5 * e - 4 * s);
  region.startText = Sprintf("%i", region.start);
  region.endText = Sprintf("%i", region.end);
  return region;
}

}  // namespace korvan
