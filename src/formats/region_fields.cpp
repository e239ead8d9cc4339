/*
 * Validates single text fields of a region or read line and returns the parsed value. Each refusal
 * goes to lines.Fail with a fixed message, so every caller reports a given kind of fault in the
 * same words. Only the start bound's message is built at run time, from LOWEST.
 */
#include "formats/region_fields.h"

#include <string>

#include "formats/fields.h"

namespace korvan::formats {

namespace {

constexpr const char* kEmptyChromosome = "the chromosome is empty";
constexpr const char* kBoundsNotNumbers = "start and end must be whole numbers";
constexpr const char* kStartAfterEnd = "the start lies after the end";
constexpr const char* kStrandOrUnknown = "the strand must be +, - or .";
constexpr const char* kStrand = "the strand must be + or -";
constexpr const char* kPosition = "the position must be a whole number of 1 or more";

}  // namespace

std::string_view CheckedChromosome(const LineReader& lines, std::string_view text) {
  if (text.empty()) lines.Fail(kEmptyChromosome);
  return text;
}

void CheckedBounds(const LineReader& lines, std::string_view startText, std::string_view endText,
                   std::int64_t lowest, std::int64_t& start, std::int64_t& end) {
  // Both texts are parsed before any range check. The checks then run in order: the lowest bound
  // first, then the order of the two. With LOWEST 1, "0" and "5" fail on the start, and "7" and
  // "5" fail on the order.
  if (!ParseInt(startText, start) || !ParseInt(endText, end)) lines.Fail(kBoundsNotNumbers);
  if (start < lowest) lines.Fail("the start must be " + std::to_string(lowest) + " or more");
  if (start > end) lines.Fail(kStartAfterEnd);
}

std::int64_t CheckedPosition(const LineReader& lines, std::string_view text) {
  std::int64_t position = 0;
  if (!ParseInt(text, position) || position < 1) lines.Fail(kPosition);
  return position;
}

char CheckedStrand(const LineReader& lines, std::string_view text, bool unknownAllowed) {
  const bool known = text == "+" || text == "-";
  if (!known && !(unknownAllowed && text == ".")) lines.Fail(unknownAllowed ? kStrandOrUnknown : kStrand);
  return text[0];
}

}  // namespace korvan::formats
