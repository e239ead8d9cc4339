// The CEL reader on any bytes: it refuses or decodes without reading past
// the input, and a decoded file written again in its own layout decodes to
// the same dimensions, cells (compared by their bits), masks and outliers.

#include <bit>
#include <string>

#include "formats/cel.h"
#include "formats/cel_writer.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvan::formats;
  CelFile cel;
  try {
    cel = ParseCel("input.cel", korvan_fuzz::AsText(data, size));
  } catch (const FormatError&) {
    return 0;
  }
  FUZZ_CHECK(cel.intensities.size() == cel.cellCount() && cel.stdevs.size() == cel.cellCount() &&
             cel.pixels.size() == cel.cellCount());
  const CelFile again = ParseCel("written.cel", CelBytes(cel, cel.format));
  FUZZ_CHECK(again.format == cel.format && again.cols == cel.cols && again.rows == cel.rows);
  FUZZ_CHECK(again.masks == cel.masks && again.outliers == cel.outliers && again.pixels == cel.pixels);
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(again.intensities[i]) == std::bit_cast<std::uint32_t>(cel.intensities[i]) ||
               (again.intensities[i] != again.intensities[i] && cel.intensities[i] != cel.intensities[i]));
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(again.stdevs[i]) == std::bit_cast<std::uint32_t>(cel.stdevs[i]) ||
               (again.stdevs[i] != again.stdevs[i] && cel.stdevs[i] != cel.stdevs[i]));
  }
  return 0;
}
