#include "matrix/matrix_weights.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvan {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One "%f" conversion: blanks skipped, an optional sign, then the longest
// decimal number, "inf" or "nan". A value beyond the range of float becomes
// infinity or 0 as the C library gives it.
bool ReadFloat(std::string_view& text, float& value) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // from_chars takes no sign, so a second one ("+-1") is refused as scanf does.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) return false;
  const char* begin = text.data() + at;
  const char* end = text.data() + text.size();
  float magnitude = 0;
  const auto result = std::from_chars(begin, end, magnitude);
  if (result.ec == std::errc::invalid_argument) return false;
  if (result.ec == std::errc::result_out_of_range) {
    long double wide = 0;
    std::from_chars(begin, result.ptr, wide);
    magnitude = wide > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
  }
  value = negative ? -magnitude : magnitude;
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  return true;
}

}  // namespace

std::optional<BaseWeights> ReadBaseWeights(std::string_view line) {
  BaseWeights weights{};
  for (float& weight : weights.weight) {
    if (!ReadFloat(line, weight)) return std::nullopt;
  }
  const auto& w = weights.weight;
  weights.sum = w[0] + w[1] + w[2] + w[3];
  if (weights.sum == 0 || !std::isfinite(weights.sum)) return std::nullopt;
  return weights;
}

}  // namespace korvan
