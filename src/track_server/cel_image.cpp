/*
 * Turns a CEL array's intensity grid into a downsampled 8-bit grey picture, encodes it as an
 * indexed BMP and base64-encodes bytes for embedding. picture_of bins cells into square pixels,
 * averages their log2 intensities, sets the grey scale from percentiles of the pixel means, then
 * paints outlier and masked pixels. bmp_of writes that picture bottom row first, with a palette
 * matching those pixel values.
 */
#include "cel_image.h"

#include <algorithm>
#include <cmath>

namespace track_server {

namespace {

void put_le(std::string& out, std::uint32_t value, int bytes) {
  // Writes the low bytes of value, least significant first.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

CelPicture picture_of(const korvan::formats::CelFile& cel, int max_side) {
  CelPicture picture;
  // A grid with no cells, or with fewer intensities than cells, gives the empty picture.
  if (cel.cols <= 0 || cel.rows <= 0 || cel.intensities.size() < cel.cellCount()) return picture;
  // Cells per pixel side, rounded up so that neither side exceeds max_side. With max_side 512,
  // 2560 × 2560 cells give 5, and 1000 × 700 give 2, which makes a 500 × 350 picture.
  const int side = std::max(1, (std::max(cel.cols, cel.rows) + max_side - 1) / max_side);
  picture.cells_per_side = side;
  picture.width = (cel.cols + side - 1) / side;
  picture.height = (cel.rows + side - 1) / side;
  const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  std::vector<double> sums(count, 0.0);
  std::vector<int> cells(count, 0);
  const auto pixel_of = [&](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y / side) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x / side);
  };
  for (std::int32_t y = 0; y < cel.rows; ++y) {
    for (std::int32_t x = 0; x < cel.cols; ++x) {
      const float value = cel.intensities[cel.index({x, y})];
      if (!std::isfinite(value)) continue;
      // Intensities up to 1 count as log2 of 1, which is 0. Non-finite ones are left out of both
      // the sum and the count.
      sums[pixel_of(x, y)] += std::log2(std::max(1.0, static_cast<double>(value)));
      ++cells[pixel_of(x, y)];
    }
  }
  std::vector<double> means;
  means.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (cells[i] > 0) means.push_back(sums[i] / cells[i]);
  }
  if (!means.empty()) {
    std::vector<double> sorted = means;
    const auto at = [&](double share) {
      // Index floor(share × (n - 1)) of the means, so 1000 pixels give ranks 9 and 989.
      // nth_element needs no prior order, so the second call works on the reordered copy.
      const auto k = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
      std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
      return sorted[k];
    };
    picture.low = at(0.01);
    picture.high = at(0.99);
  }
  // Equal percentiles would divide by zero, so the span falls back to 1.
  const double span = picture.high > picture.low ? picture.high - picture.low : 1.0;
  picture.pixels.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (cells[i] == 0) continue;
    // Each mean is placed on the low-to-high scale over 0 to 253, clamped so that values past the
    // percentiles saturate. Pixels with no finite cell stay 0.
    const double scaled = std::round(253.0 * (sums[i] / cells[i] - picture.low) / span);
    picture.pixels[i] = static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 253.0));
  }
  for (const auto& cell : cel.outliers) picture.pixels[pixel_of(cell.x, cell.y)] = kOutlierPixel;
  // Masks are painted after outliers, so a pixel holding both is red.
  for (const auto& cell : cel.masks) picture.pixels[pixel_of(cell.x, cell.y)] = kMaskedPixel;
  return picture;
}

std::string bmp_of(const CelPicture& picture) {
  // BMP rows are padded to a multiple of 4 bytes, so a width of 501 takes 504.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(picture.width) + 3u) & ~3u;
  // A 14-byte file header, a 40-byte info header and a palette of 256 four-byte entries come
  // before the pixels.
  const std::uint32_t pixel_offset = 14 + 40 + 256 * 4;
  const std::uint32_t image_bytes = row_bytes * static_cast<std::uint32_t>(picture.height);
  std::string out;
  out.reserve(pixel_offset + image_bytes);
  out += "BM";
  put_le(out, pixel_offset + image_bytes, 4);
  put_le(out, 0, 4);
  put_le(out, pixel_offset, 4);
  put_le(out, 40, 4);
  put_le(out, static_cast<std::uint32_t>(picture.width), 4);
  put_le(out, static_cast<std::uint32_t>(picture.height), 4);  // positive: rows from the bottom
  put_le(out, 1, 2);
  put_le(out, 8, 2);
  put_le(out, 0, 4);
  put_le(out, image_bytes, 4);
  // 2835 pixels per metre, about 72 dpi.
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, 256, 4);
  put_le(out, 0, 4);
  // Palette entries are blue, green, red, 0: 0xRRGGBB written little-end first.
  for (int i = 0; i < 256; ++i) {
    // Greys 0 to 253 are spread over 0 to 255, so 253 is white. Entries 254 and 255 are then
    // replaced by the mark colours.
    const auto grey = static_cast<std::uint32_t>(std::lround(std::min(i, 253) * 255.0 / 253.0));
    std::uint32_t entry = grey | grey << 8 | grey << 16;
    if (i == kMaskedPixel) entry = 0xd01010;
    if (i == kOutlierPixel) entry = 0x1040e0;
    put_le(out, entry, 4);
  }
  // The picture is stored top row first, so rows are written in reverse.
  for (int y = picture.height - 1; y >= 0; --y) {
    const auto* row = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    out.append(reinterpret_cast<const char*>(row), static_cast<std::size_t>(picture.width));
    out.append(row_bytes - static_cast<std::uint32_t>(picture.width), '\0');
  }
  return out;
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t block = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      block = block << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    // n input bytes give n + 1 digits, with the rest of the four padded by '='. One byte gives two
    // digits and ==.
    for (std::size_t k = 0; k < 4; ++k) out.push_back(k <= n ? kDigits[(block >> (18 - 6 * k)) & 0x3f] : '=');
  }
  return out;
}

}  // namespace track_server
