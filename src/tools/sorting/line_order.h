#pragma once
// The order of `LC_ALL=C sort -s -t TAB -k1,1 -k2,2n`: the first field
// compared byte by byte, then the second field as a number, ties kept in
// input order. The second field is read as that sort reads numbers: blanks
// before it passed over, an optional '-', digits, an optional '.' and
// fraction; whatever follows is ignored, and a field without digits
// (empty, "+5", "abc", "-") counts as zero. Values are compared exactly,
// however many digits they have.

#include <cstdint>
#include <string_view>

namespace korvan::tools {

struct NumericKey {
  bool negative = false;        // never set for zero, so -0 equals 0
  std::string_view whole;       // digits without leading zeros
  std::string_view fraction;    // digits without trailing zeros
};

NumericKey ReadNumericKey(std::string_view field);
// <0, 0 or >0 as A sorts before, with or after B.
int CompareNumericKeys(const NumericKey& a, const NumericKey& b);

// The line's first field and its second field (empty when the line has
// no tab).
std::string_view FirstField(std::string_view line);
std::string_view SecondField(std::string_view line);

// <0, 0 or >0 as line A sorts before, with or after line B by the two keys.
int CompareLines(std::string_view a, std::string_view b);

// The key's whole part as a signed number, truncated toward zero and held
// within +-10^18: it never orders two keys against their values, and when
// EXACT is set (no fraction, not held back) equal numbers mean equal keys.
std::int64_t WholeOfKey(const NumericKey& key, bool& exact);

}  // namespace korvan::tools
