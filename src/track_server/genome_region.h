#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace track_server {

// A stretch of one sequence, 1-based, both ends included.
struct GenomeRegion {
  std::string chrom;
  std::int64_t start = 1;
  std::int64_t end = 1;

  std::int64_t length() const { return end - start + 1; }
  bool operator==(const GenomeRegion&) const = default;
};

inline constexpr std::int64_t kMaxPosition = 2147483647;  // BAR positions are int32

// "chr1:1000-5000", thousands separators and blanks allowed; empty when the
// text is not a region (no ":", no numbers, start after end, start below 1).
std::optional<GenomeRegion> parse_region(std::string_view text);

std::string format_region(const GenomeRegion& r);

// The regions the page's links lead to. Zoom keeps the centre and divides
// or multiplies the length by 3; pan moves by half a view. A region that
// would begin before position 1 is moved to begin there, keeping its length.
GenomeRegion zoom_in(const GenomeRegion& r);
GenomeRegion zoom_out(const GenomeRegion& r);
GenomeRegion pan_left(const GenomeRegion& r);
GenomeRegion pan_right(const GenomeRegion& r);

}  // namespace track_server
