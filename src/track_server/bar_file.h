#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace track_server {

// The bytes of a signal file, read once and kept as they are: the points
// are decoded where they are used, which spares a second copy of a large
// file and the time to make it.
using BarBytes = std::shared_ptr<const unsigned char[]>;

// One sequence (chromosome) of a signal file: its points, sorted by
// position, as the file holds them (big-endian position and value).
struct BarSequence {
  std::string name;
  const unsigned char* points = nullptr;  // count × 8 bytes inside the signal's bytes
  std::size_t count = 0;

  std::int32_t position(std::size_t i) const;
  float value(std::size_t i) const;

  // Index range [first, last) of the points with from <= position <= to.
  std::pair<std::size_t, std::size_t> range(std::int64_t from, std::int64_t to) const;
};

struct BarSignal {
  float version = 0;
  std::vector<BarSequence> sequences;
  BarBytes bytes;  // what the sequences point into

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
// sequence (a trailer) are ignored. The signal keeps the bytes and points
// into them.
BarRead parse_bar(BarBytes bytes, std::size_t size);
BarRead parse_bar(std::string_view bytes);  // takes a copy of the bytes

}  // namespace track_server
