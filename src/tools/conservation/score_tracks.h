#pragma once
// Reads per-base scores as UCSC publishes conservation: wiggle (fixedStep
// and variableStep blocks, 1-based, with an optional span) or bedGraph
// (chrom, start, end, value; 0-based, half-open), plain or gzip. "track",
// "browser" and "#" lines are passed over.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/line_reader.h"

namespace korvan::tools {

// Calls EACH(chr, start, end, value) for every scored stretch [start, end),
// 0-based, in file order. A line that fits neither form throws FormatError
// naming the file and line; EACH may fail through LINES too.
void ReadScoreTrack(formats::LineReader& lines,
                    const std::function<void(std::string_view chr, std::int64_t start, std::int64_t end,
                                             double value)>& each);

}  // namespace korvan::tools
