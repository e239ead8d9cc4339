#pragma once
// BAR signal files (big-endian binary): read in version 1.0 and 2.0,
// written as 2.0. Only the signal layout is taken, two columns: position
// (int32) and value (float32), positions ascending within a sequence.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::formats {

using BarTags = std::vector<std::pair<std::string, std::string>>;

struct BarSequence {
  std::string name;     // the chromosome
  std::string group;    // often the organism (version 2.0 only)
  std::string version;  // often the assembly
  BarTags tags;         // version 2.0 only; "strand" may hold + or -
  std::vector<std::int32_t> positions;
  std::vector<float> values;

  // The value of TAG, empty when the sequence has none.
  std::string tag(std::string_view tag) const;
};

struct BarFile {
  float version = 2.0f;
  BarTags tags;
  std::vector<BarSequence> sequences;
};

// Any other layout, a count or length the remaining bytes cannot hold, a
// file cut short, or positions out of order throw FormatError naming the
// file and where in it. Bytes after the last sequence are ignored.
BarFile ReadBar(const std::string& path);
BarFile ParseBar(const std::string& name, std::string_view bytes);

class FileWriter;
// Version 2.0, two columns int32 position + float32 value.
void WriteBar(FileWriter& out, const BarFile& bar);
// The same in steps, for a file written a sequence at a time: the header
// announces SEQUENCES, and exactly that many must follow.
void WriteBarHeader(FileWriter& out, std::int32_t sequences, const BarTags& tags);
void WriteBarSequence(FileWriter& out, const BarSequence& sequence);

}  // namespace korvan::formats
