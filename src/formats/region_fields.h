#pragma once
// The checks the region and read readers share: a chromosome, start and
// end, and a strand. Each refusal throws FormatError at the reader's line.

#include <cstdint>
#include <string_view>

#include "formats/line_reader.h"

namespace korvan::formats {

std::string_view CheckedChromosome(const LineReader& lines, std::string_view text);

// Whole numbers with LOWEST <= start <= end.
void CheckedBounds(const LineReader& lines, std::string_view startText, std::string_view endText,
                   std::int64_t lowest, std::int64_t& start, std::int64_t& end);

// A whole number of 1 or more.
std::int64_t CheckedPosition(const LineReader& lines, std::string_view text);

// '+' or '-', and '.' too when UNKNOWN_ALLOWED.
char CheckedStrand(const LineReader& lines, std::string_view text, bool unknownAllowed);

}  // namespace korvan::formats
