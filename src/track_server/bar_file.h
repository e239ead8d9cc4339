#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace track_server {

// One sequence (chromosome) of a signal file: its points sorted by
// position, the positions and values in parallel arrays.
struct BarSequence {
  std::string name;
  std::vector<std::int32_t> positions;
  std::vector<float> values;

  // Index range [first, last) of the points with from <= position <= to.
  std::pair<std::size_t, std::size_t> range(std::int64_t from, std::int64_t to) const;
};

struct BarSignal {
  float version = 0;
  std::vector<BarSequence> sequences;

  const BarSequence* find(std::string_view name) const;  // the first of that name
  std::size_t points() const;
};

struct BarRead {
  std::optional<BarSignal> signal;
  std::string error;  // why the file was refused, for a note on the page
};

// Decodes a whole BAR file (big-endian, version 1.0 or 2.0). Only the usual
// signal layout is taken, two columns: position (int32) and value (float32),
// positions ascending; any other layout, a count that the bytes cannot hold
// or a file cut short is refused with the reason. Bytes after the last
// sequence (a trailer) are ignored.
BarRead parse_bar(std::string_view bytes);

}  // namespace track_server
