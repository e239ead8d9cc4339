/*
 * Orders tab-separated lines by their first field byte by byte, then by their second field as an
 * exact decimal. ReadNumericKey cuts that field into a sign and two digit strings that view into
 * it, so the field must outlive the key. The comparisons use those digits without converting them,
 * and WholeOfKey gives an int64 to compare first.
 */
#include "sorting/line_order.h"

#include <cstring>

namespace korvan::tools {

namespace {

constexpr std::size_t kExactDigits = 18;
// Larger than any 18-digit whole (at most 10^18 - 1), so a held whole still sorts beyond every
// exact one of the same sign.
constexpr std::int64_t kHeldWhole = 1'000'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int CompareDigits(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  if (common > 0) {
    if (const int order = std::memcmp(a.data(), b.data(), common); order != 0) return order;
  }
  // A shorter string that is a prefix of the other sorts first: for trimmed fractions "5" comes
  // before "51", as 0.5 < 0.51.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Magnitudes: the longer whole part is larger; then digit by digit.
int CompareMagnitudes(const NumericKey& a, const NumericKey& b) {
  // Leading zeros are already gone, so "100" beats "99" by length alone.
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (const int whole = CompareDigits(a.whole, b.whole); whole != 0) return whole;
  return CompareDigits(a.fraction, b.fraction);
}

}  // namespace

NumericKey ReadNumericKey(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t')) ++at;
  NumericKey key;
  const bool minus = at < field.size() && field[at] == '-';
  if (minus) ++at;
  while (at < field.size() && field[at] == '0') ++at;
  const std::size_t wholeStart = at;
  while (at < field.size() && IsDigit(field[at])) ++at;
  key.whole = field.substr(wholeStart, at - wholeStart);
  if (at < field.size() && field[at] == '.') {
    const std::size_t fractionStart = ++at;
    while (at < field.size() && IsDigit(field[at])) ++at;
    std::size_t end = at;
    while (end > fractionStart && field[end - 1] == '0') --end;
    key.fraction = field.substr(fractionStart, end - fractionStart);
  }
  key.negative = minus && !(key.whole.empty() && key.fraction.empty());
  return key;
}

int CompareNumericKeys(const NumericKey& a, const NumericKey& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int magnitude = CompareMagnitudes(a, b);
  // When both are negative the larger magnitude sorts first, so -12 (magnitude 12 > 3) comes
  // before -3.
  return a.negative ? -magnitude : magnitude;
}

std::string_view FirstField(std::string_view line) {
  // find gives npos when there is no tab, and min turns that into the whole line.
  return line.substr(0, std::min(line.find('\t'), line.size()));
}

std::string_view SecondField(std::string_view line) {
  const auto tab = line.find('\t');
  if (tab == std::string_view::npos) return {};
  const auto rest = line.substr(tab + 1);
  return rest.substr(0, std::min(rest.find('\t'), rest.size()));
}

int CompareLines(std::string_view a, std::string_view b) {
  if (const int first = CompareDigits(FirstField(a), FirstField(b)); first != 0) return first;
  return CompareNumericKeys(ReadNumericKey(SecondField(a)), ReadNumericKey(SecondField(b)));
}

std::int64_t WholeOfKey(const NumericKey& key, bool& exact) {
  exact = key.fraction.empty() && key.whole.size() <= kExactDigits;
  if (key.whole.size() > kExactDigits) return key.negative ? -kHeldWhole : kHeldWhole;
  std::int64_t value = 0;
  // There are at most 18 digits, so the value stays below 10^18 and cannot overflow int64; "-2.5"
  // gives -2 with exact false.
  for (const char digit : key.whole) value = value * 10 + (digit - '0');
  return key.negative ? -value : value;
}

}  // namespace korvan::tools
