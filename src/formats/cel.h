#pragma once
// Array intensity (CEL) files in their three published layouts: version 3
// (text, sections [CEL] [HEADER] [INTENSITY] [MASKS] [OUTLIERS]), version 4
// (binary, little-endian) and the Command Console generic layout
// (big-endian data groups and data sets). Cells are kept in the files'
// own order, cell (x, y) at y * cols + x.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {

enum class CelFormat { Text3, Binary4, Generic };

struct CelCell {
  std::int32_t x = 0, y = 0;
  bool operator==(const CelCell&) const = default;
};

struct CelFile {
  CelFormat format = CelFormat::Binary4;
  std::int32_t cols = 0, rows = 0;
  // Version 3 and 4: the header's key=value lines as the file holds them;
  // empty for the generic layout, whose writer needs none.
  std::string header;
  std::string algorithm, parameters;
  std::vector<float> intensities, stdevs;
  std::vector<std::int16_t> pixels;
  std::vector<CelCell> masks, outliers;

  std::size_t cellCount() const {
    return static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
  }
  std::size_t index(CelCell cell) const {
    return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(cell.x);
  }
};

// The layout is told by the first bytes. A count the bytes cannot hold, a
// file cut short, a cell outside the array or a dimension missing throws
// FormatError naming the file.
CelFile ReadCel(const std::string& path);
CelFile ParseCel(const std::string& name, std::string_view bytes);

}  // namespace korvan::formats
