#pragma once
// A CEL array's intensities as a picture: the scanned grid binned to at
// most a given number of pixels a side, each pixel the mean log2 intensity
// of its cells on a grey scale; a pixel holding a masked cell red, one
// holding an outlier blue.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cel.h"

namespace track_server {

inline constexpr std::uint8_t kMaskedPixel = 254;
inline constexpr std::uint8_t kOutlierPixel = 255;

struct CelPicture {
  int width = 0, height = 0;
  int cells_per_side = 1;            // cells of a pixel's side
  std::vector<std::uint8_t> pixels;  // row by row from the top: grey 0 (dark) to 253, or a mark
  double low = 0, high = 0;          // the log2 intensities drawn black and white
};

// Grey runs from the 1st to the 99th percentile of the pixels' values, so
// that a few saturated cells do not wash the picture out.
CelPicture picture_of(const korvan::formats::CelFile& cel, int max_side = 512);

// An 8-bit indexed BMP of the picture (greys, red and blue).
std::string bmp_of(const CelPicture& picture);

std::string base64(std::string_view bytes);

}  // namespace track_server
