/*
 * Parses and prints "chrom:start-end" text and derives the regions that the zoom and pan links
 * lead to. Each derived region goes through placed, which clamps the length to [1, kMaxPosition]
 * and then the start, so the end never passes kMaxPosition. Zooming re-centres the new length
 * through around_centre.
 */
#include "genome_region.h"

#include <algorithm>
#include <charconv>

namespace track_server {

namespace {

constexpr std::int64_t kZoomFactor = 3;
constexpr std::int64_t kMinLength = 10;  // below this zooming in would show nothing new

// Commas, spaces and tabs are dropped anywhere in the text, and from_chars must then consume every
// remaining character: "1,000" gives 1000, while "10a" or "" gives nothing. A leading '-' still
// parses, so parse_region's bounds checks are what reject such values.
std::optional<std::int64_t> parse_position(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c == ',' || c == ' ' || c == '\t') continue;
    digits += c;
  }
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Places a region of the given length around a wanted start, within
// [1, kMaxPosition].
GenomeRegion placed(const std::string& chrom, std::int64_t start, std::int64_t length) {
  // Length is clamped first so the start range below is never empty. For example, length 30 with
  // start -5 becomes 1-30.
  length = std::clamp<std::int64_t>(length, 1, kMaxPosition);
  start = std::clamp<std::int64_t>(start, 1, kMaxPosition - length + 1);
  return {chrom, start, start + length - 1};
}

GenomeRegion around_centre(const GenomeRegion& r, std::int64_t length) {
  // For 1000-1999 (length 1000) the centre is 1499, and a new length of 333 gives start 1499-166 =
  // 1333, so the region is 1333-1665.
  const std::int64_t centre = r.start + (r.length() - 1) / 2;
  return placed(r.chrom, centre - (length - 1) / 2, length);
}

}  // namespace

std::optional<GenomeRegion> parse_region(std::string_view text) {
  text = trim(text);
  // The last colon is used, so a chromosome name that itself holds ':' stays whole.
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view chrom = trim(text.substr(0, colon));
  std::string_view span = text.substr(colon + 1);
  auto dash = span.find('-');
  if (chrom.empty() || dash == std::string_view::npos) return std::nullopt;
  auto start = parse_position(span.substr(0, dash));
  auto end = parse_position(span.substr(dash + 1));
  if (!start || !end || *start < 1 || *end < *start || *end > kMaxPosition) return std::nullopt;
  return GenomeRegion{std::string(chrom), *start, *end};
}

std::string format_region(const GenomeRegion& r) {
  return r.chrom + ":" + std::to_string(r.start) + "-" + std::to_string(r.end);
}

GenomeRegion zoom_in(const GenomeRegion& r) {
  // The length is divided by 3 but not taken below kMinLength, unless the region is already
  // shorter, in which case its own length is kept: 20 becomes 10, and 5 stays 5.
  return around_centre(r, std::max(std::min(kMinLength, r.length()), r.length() / kZoomFactor));
}

// The tripled length fits easily in int64, and placed cuts it back to kMaxPosition.
GenomeRegion zoom_out(const GenomeRegion& r) { return around_centre(r, r.length() * kZoomFactor); }

// Near position 1 placed pins the start at 1, so repeated left pans stop there with the length
// unchanged.
GenomeRegion pan_left(const GenomeRegion& r) { return placed(r.chrom, r.start - r.length() / 2, r.length()); }

GenomeRegion pan_right(const GenomeRegion& r) { return placed(r.chrom, r.start + r.length() / 2, r.length()); }

}  // namespace track_server
